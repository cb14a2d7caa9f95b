'use strict';
// The client work of one push (of one action or many) done with the Antelope library, timed inside
// Node, for the push benchmark to hold Ferrowick against:
// the transaction header from a get_info reply, the transaction, the
// get_required_keys body, and from the node's required_keys reply the
// signature with the wallet key and the push_transaction body.
//
//   node push_anchor.js DEVNODE_DIR POOL_FILE [WARMUP_JOBS]
//
// POOL_FILE is the JSON array of push cases the C++ side measures too. The
// worker warms up, answers "ready", then reads one number N per line, runs N
// jobs (walking the pool) and answers the nanoseconds they took.
const fs = require('fs');
const path = require('path');
const serveJobs = require('./anchor_loop');

const [devnodeDir, poolFile, warmupText] = process.argv.slice(2);
const {
  API, Checksum256, PackedTransaction, PrivateKey, SignedTransaction, Transaction,
} = require(path.join(devnodeDir, 'node_modules', '@wharfkit', 'antelope'));

const CHAIN_ID = Checksum256.from(new Uint8Array(32));
const pool = JSON.parse(fs.readFileSync(poolFile, 'utf8'));
// The wallet: public key text to private key, as the C++ side's wallet holds them.
const wallet = new Map();
for (const c of pool) wallet.set(JSON.parse(c.required_keys).required_keys[0], c.wif);

function push(c) {
  const info = API.v1.GetInfoResponse.from(JSON.parse(c.info));
  const header = info.getTransactionHeader(30);
  const transaction = Transaction.from({
    ...header,
    actions: c.actions.map((a) => ({
      account: a.contract,
      name: a.action,
      authorization: [{ actor: a.actor, permission: 'active' }],
      data: a.data,
    })),
  });
  const requiredKeysBody = JSON.stringify({ available_keys: c.available_keys, transaction }, null, 4);
  const [required] = JSON.parse(c.required_keys).required_keys;
  const signature = PrivateKey.from(wallet.get(required)).signDigest(transaction.signingDigest(CHAIN_ID));
  const signed = SignedTransaction.from({ ...transaction, signatures: [signature] });
  const pushBody = JSON.stringify(PackedTransaction.fromSigned(signed), null, 4);
  return requiredKeysBody.length + pushBody.length;
}

serveJobs(pool, push, warmupText);
