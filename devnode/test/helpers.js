'use strict';
// Starts a devnode on a free loopback port and talks to it the way Ferrowick
// does; transactions here are built and signed with the library alone.
const { spawn } = require('child_process');
const http = require('http');
const path = require('path');
const {
  ABI, Action, Checksum256, PrivateKey, Serializer, Transaction,
} = require('@wharfkit/antelope');

const DEVNODE = path.join(__dirname, '..', 'devnode.js');
const DEV_KEY = PrivateKey.from('5KQwrPbwdL6PhXujxW37FSSQZ1JiwsST4cqQzDeyXtP79zkvFD3');
const CHAIN_ID = Checksum256.from(new Uint8Array(32));
const TODAY_CHAIN_ID = Checksum256.from('576eac07adbc4d137ce8be93f1b7333cc702b090e410e92ab9094847a3448673');

// The chain id the node signs over, read from its command line.
function chainIdOf(args) {
  const given = args.indexOf('--chain-id');
  if (given >= 0) return Checksum256.from(args[given + 1]);
  const profile = args.indexOf('--profile');
  return profile < 0 || args[profile + 1] === 'today' ? TODAY_CHAIN_ID : CHAIN_ID;
}

// The tests that name no profile were written for the 2018 node; the node's
// own default, which startDevnodeAsIs keeps, is today.
function startDevnode(args = []) {
  return startDevnodeAsIs(args.includes('--profile') ? args : ['--profile', '2018', ...args]);
}

function startDevnodeAsIs(args) {
  return new Promise((resolve, reject) => {
    const proc = spawn(process.execPath, [DEVNODE, '--port', '0', '--block-ms', '50', ...args], {
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    let out = '';
    let err = '';
    const separateHistory = args.includes('--history-port');
    proc.stderr.on('data', (d) => { err += d; });
    proc.stdout.on('data', (d) => {
      out += d;
      const match = out.match(/^devnode listening on http:\/\/127\.0\.0\.1:(\d+)\n/);
      const history = out.match(/^devnode history listening on http:\/\/127\.0\.0\.1:(\d+)\n/m);
      if (match && (history || !separateHistory)) {
        resolve(node(proc, Number(match[1]), chainIdOf(args), history ? Number(history[1]) : Number(match[1])));
      }
    });
    proc.on('exit', (code) => reject(new Error(`devnode exited with ${code}: ${err}`)));
  });
}

function node(proc, port, chainId, historyPort) {
  return {
    port,
    proc,
    chainId,
    historyPort,
    rpc: (p, body, options) => rpc(port, p, body, options),
    history: (p, body, options) => rpc(historyPort, p, body, options),
    stop: () => new Promise((resolve) => {
      if (proc.exitCode !== null) return resolve(proc.exitCode);
      proc.once('exit', (code) => resolve(code));
      proc.kill('SIGTERM');
    }),
  };
}

// body: an object (sent as JSON), a string or Buffer (sent as it is), or
// undefined (no body). Resolves { status, headers, body, json, ms }.
function rpc(port, p, body, { method = 'POST', timeoutMs = 10000 } = {}) {
  const payload = body === undefined ? Buffer.alloc(0)
    : Buffer.isBuffer(body) ? body : Buffer.from(typeof body === 'string' ? body : JSON.stringify(body));
  const started = Date.now();
  return new Promise((resolve, reject) => {
    const req = http.request({
      host: '127.0.0.1', port, path: p, method, headers: { 'Content-Length': payload.length, 'Content-Type': 'application/json' },
    }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => {
        const raw = Buffer.concat(chunks);
        let json;
        try { json = JSON.parse(raw.toString('utf8')); } catch { json = undefined; }
        resolve({ status: res.statusCode, headers: res.headers, body: raw, json, ms: Date.now() - started });
      });
      res.on('error', reject);
    });
    req.setTimeout(timeoutMs, () => req.destroy(new Error('timeout')));
    req.on('error', reject);
    req.end(payload);
  });
}

// A header as Ferrowick fills it from get_info: reference block from the
// head block id, expiration 30 seconds after the head block time.
async function header(devnode, { expiresInSec = 30 } = {}) {
  const info = (await devnode.rpc('/v1/chain/get_info')).json;
  const id = Buffer.from(info.head_block_id, 'hex');
  const headSec = Math.floor(Date.parse(`${info.head_block_time}Z`) / 1000);
  return {
    expiration: new Date((headSec + expiresInSec) * 1000).toISOString().slice(0, 19),
    ref_block_num: id.readUInt32BE(0) & 0xffff,
    ref_block_prefix: id.readUInt32LE(8),
  };
}

function transaction(head, actions) {
  return Transaction.from({ ...head, actions });
}

function signatures(trx, keys, chainId = CHAIN_ID) {
  const digest = trx.signingDigest(chainId);
  return keys.map((k) => PrivateKey.from(k).signDigest(digest).toString());
}

function packed(trx, sigs) {
  return {
    compression: 'none',
    packed_context_free_data: '00',
    packed_trx: Serializer.encode({ object: trx }).hexString,
    signatures: sigs,
  };
}

function push(devnode, trx, keys = [DEV_KEY]) {
  return devnode.rpc('/v1/chain/push_transaction', packed(trx, signatures(trx, keys, devnode.chainId)));
}

// An action packed here from the ABI the node serves, as clients of
// today's nodes (which have no abi_json_to_bin) pack it.
async function packedAct(devnode, code, name, actor, args) {
  const reply = await devnode.rpc('/v1/chain/get_abi', { account_name: code });
  if (!reply.json || !reply.json.abi) throw new Error(`get_abi failed: ${reply.body}`);
  const authorization = [{ actor, permission: 'active' }];
  return Action.from({ account: code, name, authorization, data: args }, ABI.from(reply.json.abi));
}

// The same with the authorizations given as 'actor@permission' texts.
async function actionAs(devnode, code, name, levels, args) {
  const reply = await devnode.rpc('/v1/chain/get_abi', { account_name: code });
  if (!reply.json || !reply.json.abi) throw new Error(`get_abi failed: ${reply.body}`);
  const authorization = levels.map((text) => ({ actor: text.split('@')[0], permission: text.split('@')[1] }));
  return Action.from({ account: code, name, authorization, data: args }, ABI.from(reply.json.abi));
}

async function binargs(devnode, code, action, args) {
  const reply = await devnode.rpc('/v1/chain/abi_json_to_bin', { code, action, args });
  if (!reply.json || !reply.json.binargs) throw new Error(`abi_json_to_bin failed: ${reply.body}`);
  return reply.json.binargs;
}

async function act(devnode, code, name, actor, args) {
  return { account: code, name, authorization: [{ actor, permission: 'active' }], data: await binargs(devnode, code, name, args) };
}

async function pushActions(devnode, actions, keys) {
  return push(devnode, transaction(await header(devnode), actions), keys);
}

async function transfer(devnode, from, to, quantity, keys, memo = '') {
  return pushActions(devnode, [await act(devnode, 'eosio.token', 'transfer', from, { from, to, quantity, memo })], keys);
}

function authorityOf(key) {
  return { threshold: 1, keys: [{ key: PrivateKey.from(key).toPublic().toLegacyString(), weight: 1 }], accounts: [], waits: [] };
}

async function newAccount(devnode, name, key, { owner, active } = {}) {
  const args = { creator: 'eosio', name, owner: owner || authorityOf(key), active: active || authorityOf(key) };
  return pushActions(devnode, [await act(devnode, 'eosio', 'newaccount', 'eosio', args)]);
}

async function balance(devnode, owner, symbol = 'SYS') {
  const reply = await devnode.rpc('/v1/chain/get_table_rows', {
    code: 'eosio.token', scope: owner, table: 'accounts', json: true, lower_bound: symbol, upper_bound: symbol,
  });
  return reply.json.rows.length ? reply.json.rows[0].balance : null;
}

function errorName(reply) {
  return reply.json && reply.json.error ? reply.json.error.name : `(no error: ${reply.body.toString().slice(0, 200)})`;
}

function errorText(reply) {
  return reply.json.error.details.map((d) => d.message).join(' | ');
}

function newKey() {
  return PrivateKey.generate('K1');
}

module.exports = {
  DEV_KEY, CHAIN_ID, TODAY_CHAIN_ID, startDevnode, startDevnodeAsIs, rpc, header, transaction, signatures, packed, push, binargs, act, packedAct, actionAs,
  pushActions, transfer, authorityOf, newAccount, balance, errorName, errorText, newKey,
};
