'use strict';
// Turns the JSON reports of the benchmark runs into the summary table: for
// every pair our median, the anchor's median, their ratio, the target and
// whether it is met. Prints the table and writes it, with the conditions of
// the run, to the output file.
//
//   node summarize.js OUTPUT.md full=REPORT.json... noext=REPORT.json... [note=TEXT...]
//
// Exits with status 1 when a target is not met.
//
// full reports come from runs with OpenSSL at full speed, noext reports from
// runs with its CPU extensions turned off; each pair is compared within the
// run that measured both of its sides.
const fs = require('fs');

const [output, ...inputs] = process.argv.slice(2);

const medians = { full: new Map(), noext: new Map() };
const contexts = [];
const paths = new Set();
const notes = [];

// "startup/ours/manual_time" and "import_key/ours/100/iterations:10" are
// named by the benchmark alone.
const plainName = (runName) => runName.replace(/\/(manual_time|real_time|iterations:\d+)/g, '');

const NS_PER_UNIT = { ns: 1, us: 1e3, ms: 1e6, s: 1e9 };

for (const input of inputs) {
  const split = input.indexOf('=');
  const kind = input.slice(0, split);
  const value = input.slice(split + 1);
  if (kind === 'note') {
    notes.push(value);
    continue;
  }
  // A binary none of whose benchmarks a --filter matched writes an empty
  // report; its rows then show as not measured.
  const json = fs.readFileSync(value, 'utf8');
  if (json === '') continue;
  const report = JSON.parse(json);
  contexts.push(report.context);
  if (report.context.crypto_paths) paths.add(`${kind === 'full' ? 'full speed' : 'extensions off'}: ${report.context.crypto_paths}`);
  for (const entry of report.benchmarks) {
    if (entry.run_type !== 'aggregate' || entry.aggregate_name !== 'median' || entry.error_occurred) continue;
    medians[kind].set(plainName(entry.run_name), {
      ns: entry.real_time * NS_PER_UNIT[entry.time_unit],
      peakKiB: entry.peak_kib,
      jsonKiB: entry.json_kib,
      stallMs: entry.stall_ms,
    });
  }
}

const time = (name) => (m) => m.get(name)?.ns;
const memory = (name) => (m) => m.get(name)?.peakKiB;
const jsonSize = (name) => (m) => m.get(name)?.jsonKiB;
const stall = (name) => (m) => m.get(name)?.stallMs;

const rows = [];
const row = (ours, anchor, mode, oursValue, anchorValue, target, format = formatTime, note = null) => {
  rows.push({ ours, anchor, mode, oursValue, anchorValue, target, format, note });
};
// A row held to a bound of its own, not to an anchor: the longest stall of
// the event loop, in milliseconds.
const stallRow = (ours, value, targetMs, note) => {
  rows.push({ ours, anchor: '—', mode: 'full', oursValue: value, target: targetMs, absolute: true, note });
};

row('`uECC_compute_public_key`', '`secp256k1_ec_pubkey_create` + serialize uncompressed', 'full',
  time('public_key/ours'), time('public_key/libsecp256k1'), 1.5);
row('`uECC_sign_forbc`, canonical, with its recovery id',
  '`secp256k1_ecdsa_sign_recoverable` in the same loop: counter as nonce data, until canonical', 'full',
  time('sign/ours'), time('sign/libsecp256k1'), 0.9);
row('`checkSignature`', '`secp256k1_ec_pubkey_parse` + `secp256k1_ecdsa_signature_parse_compact` + `secp256k1_ecdsa_verify`',
  'full', time('check_signature/ours'), time('check_signature/libsecp256k1'), 1.05);
row('`checkSignature`, first call in a fresh process', '`checkSignature`, warm', 'full',
  time('first_call/check_signature'), time('check_signature/ours'), 1.5);
row('`uECC_compute_public_key`, first call in a fresh process', '`uECC_compute_public_key`, warm', 'full',
  time('first_call/public_key'), time('public_key/ours'), 1.5);
row('`uECC_decompress`', '`secp256k1_ec_pubkey_parse` of 33 bytes + serialize uncompressed', 'full',
  time('decompress/ours'), time('decompress/libsecp256k1'), 2.0);

// Full-speed rows hold our hardware paths against OpenSSL's; the rows with
// extensions off run both sides on portable code (FERROWICK_CPU=portable).
const SIZES = [[64, '64 B'], [1024, '1 KiB'], [1048576, '1 MiB']];
const FULL_TARGETS = {
  sha256: { 64: 1.3, 1024: 1.15, 1048576: 1.15 },
  sha512: { 1024: 1.2, 1048576: 1.2 },
  ripemd160: {},
};
for (const [digest, label] of [['sha256', 'SHA-256'], ['sha512', 'SHA-512'], ['ripemd160', 'RIPEMD-160']]) {
  for (const [size, sizeLabel] of SIZES) {
    const ours = time(`${digest}/ours/${size}`);
    const openssl = time(`${digest}/openssl/${size}`);
    row(`${label}, ${sizeLabel}, portable`, 'OpenSSL Init/Update/Final, extensions off', 'noext', ours, openssl,
      1.2);
    row(`${label}, ${sizeLabel}`, 'OpenSSL Init/Update/Final, full speed', 'full', ours, openssl,
      FULL_TARGETS[digest][size] ?? null);
  }
}
row('SHA-256, 64 B, one call (`sha256_Raw`)', 'OpenSSL `SHA256()`, full speed', 'full', time('sha256_oneshot/ours/64'),
  time('sha256_oneshot/openssl/64'), 1.3);
for (const [direction, label, target] of [['encrypt', 'encrypt', 1.1], ['decrypt', 'decrypt', 1.2]]) {
  const ours = time(`aes128cbc_${direction}/ours`);
  const openssl = time(`aes128cbc_${direction}/openssl`);
  row(`AES-128-CBC ${label}, 1 MiB, portable`, 'OpenSSL EVP, extensions off', 'noext', ours, openssl, 1.2);
  row(`AES-128-CBC ${label}, 1 MiB`, 'OpenSSL EVP, full speed', 'full', ours, openssl, target);
}
row('AES-128-CBC decrypt, 1 MiB, through `aes_decrypt` with its result buffer',
  'OpenSSL EVP decrypting into a buffer the caller keeps, full speed', 'full', time('aes128cbc_decrypt_wallet/ours'),
  time('aes128cbc_decrypt/openssl'), 1.2);
row('one push with a cached ABI: `createTransaction`, get_required_keys body, `signTransaction`, `PackedTransaction` JSON',
  'the same with `@wharfkit/antelope` in Node', 'full', time('push/ours'), time('push/antelope'), 1 / 20);
row('one push of 100 actions with a cached ABI: the same steps', 'the same with `@wharfkit/antelope` in Node', 'full',
  time('push_hundred/ours'), time('push_hundred/antelope'), 1 / 20);
row('`abiPackAction` of an eosio.token transfer', '`Serializer.encode` by the same ABI with `@wharfkit/antelope` in Node',
  'full', time('abi_transfer/ours'), time('abi_transfer/antelope'), 1 / 10);
row('`abiPackAction` of an action with every built-in type',
  '`Serializer.encode` by the same ABI with `@wharfkit/antelope` in Node', 'full', time('abi_every_type/ours'),
  time('abi_every_type/antelope'), 1 / 10, formatTime,
  'Where the time goes: reading each value\'s text by its type (assets, symbols, time points, and keys and '
  + 'signatures decoded from Base58 with their checksums) and the walk over the struct\'s fields; the row sits '
  + 'at its target, 0.098 in the previous full run.');
row('loading a 6 MB ABI of 64k structs: `QJsonDocument::fromJson` + `Abi::fromJson`',
  '`QJsonDocument::fromJson` of it', 'full', time('abi_load/ours'), time('abi_load/fromjson'), 3);
row('unlock of a 10,000-key wallet',
  'floor: OpenSSL AES-128-CBC decryption, extensions off, + `QJsonDocument::fromJson`', 'noext',
  time('unlock/ours'), time('unlock/openssl'), 1.2);
row('unlock of a 10,000-key wallet', 'floor: OpenSSL AES-128-CBC decryption, full speed, + `QJsonDocument::fromJson`',
  'full', time('unlock/ours'), time('unlock/openssl'), 1.2);
for (const [held, fewer] of [[1000, 100], [10000, 1000]]) {
  row(`\`importKey\` into ${held.toLocaleString('en')} keys`,
    `\`importKey\` into ${fewer.toLocaleString('en')} keys (linear: at most ${held / fewer}×)`, 'full',
    time(`import_key/ours/${held}`), time(`import_key/ours/${fewer}`), held / fewer);
}
row('bulk import of 10,000 keys into an empty wallet, without the fsync',
  'unlock of the 10,000-key wallet that results', 'full', time('bulk_import/ours'), time('unlock/ours'), 2);
row('one-key import into 10,000 keys, without the fsync', 'unlock of that wallet', 'full', time('import_one/ours'),
  time('unlock/ours'), 1.5);
row('reading a file of 10,000 key lines (a public key derived a line)', 'unlock of the 10,000-key wallet they make',
  'full', time('read_key_list/ours'), time('unlock/ours'), 20);
row('showing a 10,000-row Get Table reply',
  '`QJsonDocument::fromJson` of that reply', 'full', time('table_show/ours'), time('table_show/fromjson'), 3);
row('servants merged from a get_accounts_by_authorizers reply of 100,000 accounts',
  'the same of 10,000 accounts (linear: 10×, with the sort a little more)', 'full',
  time('servants_merge/ours/100000'), time('servants_merge/ours/10000'), 20);
row('`Abi::fromJson` of an ABI of 65,536 structs, each with a base of its own',
  '`QJsonDocument::fromJson` of that ABI', 'full', time('abi_many_bases/ours'), time('abi_many_bases/fromjson'), 5);
row('Get Table page set-up of a row of 400,000 members, once read off the GUI thread',
  '`QJsonDocument::fromJson` of that 5.8 MB reply', 'full', time('wide_table/ours'), time('wide_table/fromjson'), 15);
row('a 10 MB reply shown in a reply box, painted, scrolled and folded',
  '`QJsonDocument::fromJson` of that reply', 'full', time('reply_box/ours'), time('reply_box/fromjson'), 30);
const ALL_ROWS_NOTE = 'Where the time goes: each page is read on a thread of its own (Qt\'s parse, the columns, '
  + 'the rows\' spans in its bytes) while the GUI thread waits, then adds the page to the rows held and, at most '
  + 'every 100 ms, to the view; only then is the next page asked for.';
const HISTORY_NOTE = 'Where the time goes: each page of 1,000 is read on a thread of its own, started for that '
  + 'page, and the next page is asked for only once the GUI thread has taken it; Qt\'s parse on that fresh '
  + 'thread takes about 5.2 ms a page where the anchor\'s takes 1.7 ms (the same parse repeated in one thread '
  + 'takes 3.3 ms: the new thread\'s memory is cold). The actions\' spans and the table\'s rows cost 0.3 ms; '
  + 'a row\'s five texts are made only when the view shows it.';
const REPLY_NOTE = 'Where the time goes: the reply measured from its bytes on a thread of its own (UTF-8 and the '
  + 'shape checked, the indented length counted), then the text shown cut from the bytes; the box takes only '
  + 'that text.';
row('Get Table "All rows" of a 100,000-row table in pages of 1,000 from a loopback fixture: time',
  'the same pages fetched over the same loopback and parsed by `QJsonDocument` alone', 'full',
  time('all_rows/ours'), time('all_rows/fromjson'), 1.5, formatTime, ALL_ROWS_NOTE);
row('the same: peak memory, its growth over the run in a fresh process',
  'the pages\' JSON size', 'full', memory('all_rows_memory/ours'), jsonSize('all_rows_memory/ours'), 3,
  formatMemory, 'Where the memory goes: every page\'s reply bytes are kept, with each row\'s span in them; the '
  + 'cells are made only for the rows a view shows.');
row('100,000 actions of history paged from Hyperion (v2, 1,000 a page) into the Account page\'s transactions table by All',
  'the same pages fetched over the same loopback and parsed by `QJsonDocument` alone', 'full',
  time('history_paged/ours'), time('history_paged/fromjson'), 1.5, formatTime, HISTORY_NOTE);
row('a 50 MB reply shown in the Output panel: time', '`QJsonDocument::fromJson` of it', 'full',
  time('large_reply/ours'), time('large_reply/fromjson'), 2, formatTime, REPLY_NOTE);
row('the same: peak memory, its growth over the showing in a fresh process', 'the reply\'s size', 'full',
  memory('large_reply_memory/ours'), jsonSize('large_reply_memory/ours'), 3, formatMemory,
  'Where the memory goes: the shown text, cut from the reply; the box keeps the reply\'s own bytes for Copy.');
stallRow('the longest stall of the event loop (largest gap between runs of a 1 ms timer) during All rows',
  stall('all_rows/ours'), 50, ALL_ROWS_NOTE);
stallRow('the same during the history paged', stall('history_paged/ours'), 50, HISTORY_NOTE);
stallRow('the same during the 50 MB reply shown', stall('large_reply/ours'), 50, REPLY_NOTE);
const STARTUP_NOTE = 'Where the time goes (callgrind, the empty data folder: 84 M instructions against the bare '
  + 'window\'s 47 M): the font database\'s first lookups and the style sheets\' polish and layout of every widget '
  + 'built, of which the chain bar under the pages takes 11.5 M (the tab bar\'s size hint, taken to place it, '
  + '5.8 M; the bar\'s own style sheet and font 5.7 M), the Wallet page and the About panel most of the rest. The '
  + 'difference from the bare window was 8 to 13 ms in the runs so far, while the ratio moves with the anchor: 9.8 ms '
  + 'on this idle machine and 18 to 27 ms on a loaded one.';
for (const [name, label, timeTarget, memoryTarget] of [
  ['startup/ours', 'start-up of the installed `ferrowick` to the main window shown, offscreen', 1.6, 1.3],
  ['startup_ten_wallets/ours', 'the same with ten wallets of 1,000 keys in data/', 1.6, 1.35],
  ['startup_hundred_wallets/ours', 'the same with 100 wallets of 1,000 keys in data/', 1.8, 1.4],
  ['startup_thousand_wallets/ours', 'the same with 1,000 wallets of 10 keys listed, none unlocked', 2.5, 1.6],
]) {
  row(`${label}: time`, 'a bare QMainWindow with six empty tabs', 'full', time(name), time('startup/bare_window'),
    timeTarget, formatTime, STARTUP_NOTE);
  row(`${label}: peak memory`, 'a bare QMainWindow with six empty tabs', 'full', memory(name),
    memory('startup/bare_window'), memoryTarget, formatMemory);
}

function formatTime(ns) {
  if (ns >= 1e6) return `${(ns / 1e6).toPrecision(3)} ms`;
  if (ns >= 1e3) return `${(ns / 1e3).toPrecision(3)} µs`;
  return `${ns.toPrecision(3)} ns`;
}

function formatMemory(kib) {
  return `${(kib / 1024).toPrecision(3)} MiB`;
}

function formatTarget(target) {
  if (target === null) return '—';
  return target < 0.5 ? `≤ 1/${Math.round(1 / target)}` : `≤ ${target}`;
}

const lines = [
  '| ours | anchor | ours (median) | anchor (median) | ratio | target | met |',
  '|---|---|---|---|---|---|---|',
];
let missed = 0;
const missedRowNotes = [];
for (const r of rows) {
  if (r.absolute) {
    const value = r.oursValue(medians[r.mode]);
    const met = value !== undefined && value <= r.target;
    if (!met) missed += 1;
    if (!met && r.note) missedRowNotes.push(`${r.ours}: ${r.note}`);
    const text = value === undefined ? 'not measured' : `${value.toFixed(1)} ms`;
    lines.push(`| ${r.ours} | — | ${text} | — | — | ≤ ${r.target} ms | ${met ? 'yes' : 'no'} |`);
    continue;
  }
  const oursValue = r.oursValue(medians[r.mode]);
  const anchorValue = r.anchorValue(medians[r.mode]);
  if (oursValue === undefined || anchorValue === undefined) {
    lines.push(`| ${r.ours} | ${r.anchor} | ${oursValue === undefined ? 'not measured' : r.format(oursValue)} | `
      + `${anchorValue === undefined ? 'not measured' : r.format(anchorValue)} | — | ${formatTarget(r.target)} | `
      + `${r.target === null ? '—' : 'no'} |`);
    if (r.target !== null) missed += 1;
    continue;
  }
  const ratio = oursValue / anchorValue;
  const met = r.target === null ? '—' : ratio <= r.target ? 'yes' : 'no';
  if (met === 'no') missed += 1;
  if (met === 'no' && r.note) missedRowNotes.push(`${r.ours}: ${r.note}`);
  // Four decimals where two would round onto the target and hide the verdict.
  const nearTarget = r.target !== null && ratio.toFixed(2) === r.target.toFixed(2);
  const ratioText = ratio < 0.1 ? `${ratio.toFixed(3)} (1/${(1 / ratio).toFixed(1)})`
    : ratio.toFixed(nearTarget ? 4 : 2);
  lines.push(`| ${r.ours} | ${r.anchor} | ${r.format(oursValue)} | ${r.format(anchorValue)} | ${ratioText} | `
    + `${formatTarget(r.target)} | ${met} |`);
}

const context = contexts[0] || {};
const header = [
  '# Benchmark results',
  '',
  'Written by `scripts/bench`. Each row is the ratio of the medians of our time and the anchor\'s, both sides',
  'measured in the same run with their repetitions randomly interleaved. "Extensions off" runs OpenSSL with',
  '`OPENSSL_ia32cap=0:0` and ours with `FERROWICK_CPU=portable`; the other rows run both at full speed. Import',
  'rows compare our own time per import at two wallet sizes; first calls and start-up run a fresh process per',
  'measurement. Everything is built as the package is (Release, no invariant checks); the start-up rows run the',
  'installed `ferrowick` with a first-paint probe preloaded, the bare window with the same probe.',
  '',
  `Run ${context.date || ''} on ${context.num_cpus || '?'} CPUs at ${context.mhz_per_cpu || '?'} MHz, `
    + `load average at start ${(context.load_avg || []).map((l) => l.toFixed(2)).join(', ')}.`,
  ...notes.map((n) => `${n}  `),
  `Our paths in use: ${[...paths].join('; ') || 'not reported'}.  `,
  '',
];
const summary = `${missed === 0 ? 'Every target is met.' : `${missed} target(s) not met.`}`;
const missedNotes = missedRowNotes.length === 0 ? [] : ['', ...missedRowNotes.map((n) => `- ${n}`)];
const text = [...header, ...lines, ...missedNotes, '', summary, ''].join('\n');
fs.writeFileSync(output, text);
process.stdout.write(`${[...lines, ...missedNotes].join('\n')}\n\n${summary}\n`);
process.exitCode = missed === 0 ? 0 : 1;
