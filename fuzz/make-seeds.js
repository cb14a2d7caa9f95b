#!/usr/bin/env node
'use strict';
// Writes the seed corpora in fuzz/corpus/ from real outputs: keys and
// signatures made by @wharfkit/antelope and replies of the simulated node.
// Run with node from the repository root after `npm ci` in devnode/:
//
//   node fuzz/make-seeds.js
//
// Seeds that only Ferrowick itself can make (wallet files, saved-password
// files) are written by the fuzz build's WalletSeeds (see WalletSeeds.cpp).
const fs = require('fs');
const path = require('path');

const devnode = path.join(__dirname, '..', 'devnode');
const antelope = require(path.join(devnode, 'node_modules', '@wharfkit', 'antelope'));
const {
  PrivateKey, KeyType, Checksum256, Bytes, Base58, Transaction, SignedTransaction, PackedTransaction,
} = antelope;
const { spawn } = require('child_process');

const corpus = path.join(__dirname, 'corpus');

function write(target, name, content) {
  const dir = path.join(corpus, target);
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, name), content);
}

// A fixed set of keys so that rerunning the script changes nothing.
function keys() {
  const list = [];
  for (let i = 1; i <= 3; i++) {
    const secret = Checksum256.hash(Bytes.from(`ferrowick fuzz seed ${i}`, 'utf8'));
    list.push(new PrivateKey(KeyType.K1, Bytes.from(secret.array)));
  }
  return list;
}

function signatureOf(key, text) {
  return key.signDigest(Checksum256.hash(Bytes.from(text, 'utf8')));
}

// Base58DecodeFuzzer: a width byte, then Base58 text.
function base58Seeds(keyList) {
  keyList.forEach((key, i) => {
    const wif = key.toWif();
    const pub = key.toPublic().toLegacyString().slice(3);
    const sig = signatureOf(key, `seed ${i}`).toString().slice(7);
    write('Base58DecodeFuzzer', `wif${i}`, Buffer.concat([Buffer.from([37]), Buffer.from(wif)]));
    write('Base58DecodeFuzzer', `public${i}`, Buffer.concat([Buffer.from([37]), Buffer.from(pub)]));
    write('Base58DecodeFuzzer', `signature${i}`, Buffer.concat([Buffer.from([69]), Buffer.from(sig)]));
  });
  const zeros = Base58.encode(Bytes.from('0000000102', 'hex'));
  write('Base58DecodeFuzzer', 'leading-zeros', Buffer.concat([Buffer.from([5]), Buffer.from(zeros)]));
}

// WifDecodeFuzzer and PublicKeyDecodeFuzzer: the texts themselves.
function keyTextSeeds(keyList) {
  keyList.forEach((key, i) => {
    write('WifDecodeFuzzer', `wif${i}`, key.toWif());
    write('PublicKeyDecodeFuzzer', `legacy${i}`, key.toPublic().toLegacyString());
    write('PublicKeyDecodeFuzzer', `k1-${i}`, key.toPublic().toString());
  });
  write('WifDecodeFuzzer', 'k1-form', keyList[0].toString());
}

const ZERO_CHAIN_ID = Checksum256.from('00'.repeat(32));

// A one-action transfer as the push job builds it, at a fixed time.
function transfer(from, expiration) {
  return Transaction.from({
    expiration,
    ref_block_num: 0x1234,
    ref_block_prefix: 0x89abcdef,
    max_net_usage_words: 0,
    max_cpu_usage_ms: 0,
    delay_sec: 0,
    context_free_actions: [],
    actions: [{
      account: 'eosio.token',
      name: 'transfer',
      authorization: [{ actor: from, permission: 'active' }],
      data: '0000000000ea305500000000487a2b9d102700000000000004535953000000000474657374',
    }],
    transaction_extensions: [],
  });
}

// The JSON Ferrowick reads for a transaction: its expiration text is the
// head block time, 30 seconds before the expiry on the wire.
function ferrowickJson(transaction, headBlockTime) {
  const json = JSON.parse(JSON.stringify(transaction));
  json.expiration = headBlockTime;
  return json;
}

// SignedTransactionFuzzer, PackedTransactionFuzzer, ValidateSignatureFuzzer
// and HexBytesFuzzer: transactions and signatures made by antelope.
function transactionSeeds(keyList) {
  const headBlockTime = '2026-12-22T00:00:00';
  const transaction = transfer('alice', '2026-12-22T00:00:30');
  keyList.forEach((key, i) => {
    const signature = key.signDigest(transaction.signingDigest(ZERO_CHAIN_ID));
    const signed = SignedTransaction.from({ ...transaction, signatures: [signature] });
    const json = ferrowickJson(transaction, headBlockTime);
    write('SignedTransactionFuzzer', `transfer${i}`,
      JSON.stringify({ ...json, signatures: [signature.toString()], context_free_data: [] }, null, 4));
    const packed = PackedTransaction.fromSigned(signed, 0);
    write('PackedTransactionFuzzer', `transfer${i}`, JSON.stringify(packed, null, 4));
    const compactHex = Bytes.from(signature.data.array).hexString;
    const publicKey = key.toPublic().toLegacyString();
    write('ValidateSignatureFuzzer', `matching${i}`,
      [JSON.stringify(json, null, 4), compactHex, publicKey].join('\0'));
    write('HexBytesFuzzer', `packed${i}`, packed.packed_trx.hexString);
  });
  write('HexBytesFuzzer', 'signature', Bytes.from(signatureOf(keyList[0], 'x').data.array).hexString.toUpperCase());
}

// The simulated node on a free port; resolves to its address.
function startDevnode() {
  const child = spawn(process.execPath, [path.join(devnode, 'devnode.js'), '--port', '0'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    child.stdout.on('data', (chunk) => {
      const match = /listening on (http:\/\/\S+)/.exec(chunk.toString());
      if (match) resolve({ child, url: match[1] });
    });
    child.on('exit', () => reject(new Error('devnode exited')));
  });
}

async function post(url, path, body) {
  const reply = await fetch(url + path, { method: 'POST', body: body === undefined ? '' : JSON.stringify(body) });
  return Buffer.from(await reply.arrayBuffer());
}

// CreateTransactionFuzzer and RequiredKeysFuzzer: replies of the node.
async function nodeSeeds() {
  const { child, url } = await startDevnode();
  try {
    write('CreateTransactionFuzzer', 'get_info', await post(url, '/v1/chain/get_info'));
    write('CreateTransactionFuzzer', 'error', await post(url, '/v1/chain/get_info_typo'));
    const info = JSON.parse((await post(url, '/v1/chain/get_info')).toString());
    const genesis = 'EOS6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5GDW5CV';
    const other = keys()[0].toPublic().toLegacyString();
    const transaction = ferrowickJson(transfer('eosio', info.head_block_time), info.head_block_time);
    write('RequiredKeysFuzzer', 'required', await post(url, '/v1/chain/get_required_keys',
      { available_keys: [other, genesis], transaction }));
    write('RequiredKeysFuzzer', 'unsatisfied', await post(url, '/v1/chain/get_required_keys',
      { available_keys: [other], transaction }));
    write('RequiredKeysFuzzer', 'no-permission', await post(url, '/v1/chain/get_required_keys',
      { available_keys: [genesis], transaction: ferrowickJson(transfer('nobody', info.head_block_time), info.head_block_time) }));
  } finally {
    child.kill();
  }
}

async function main() {
  const keyList = keys();
  base58Seeds(keyList);
  keyTextSeeds(keyList);
  transactionSeeds(keyList);
  await nodeSeeds();
}

main().catch((error) => {
  process.stderr.write(`${error.stack}\n`);
  process.exit(1);
});
