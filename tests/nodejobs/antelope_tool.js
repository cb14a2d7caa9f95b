'use strict';
// Signatures made and read by the Antelope library, for checking Ferrowick's
// signature checker against a signer that is not ours.
//
//   node antelope_tool.js DEVNODE_DIR sign WIF [CHAIN_ID]   < transaction JSON
//   node antelope_tool.js DEVNODE_DIR hex SIG_K1_...
//
// Both print the 65-byte compact signature (header byte, r, s) as 130
// hexadecimal digits. sign rebuilds the transaction from Ferrowick's JSON the
// way Ferrowick reads it back, for the all-zero chain id unless another is
// given: expiration 30 seconds after the JSON's text,
// read as UTC, the reference block number cut to 16 bits, net and CPU limits
// from "net_usage_words" and "kcpu_usage".
const path = require('path');

const [devnodeDir, command, argument, chainId] = process.argv.slice(2);
const { Checksum256, PrivateKey, Signature, Transaction } = require(path.resolve(devnodeDir, 'node_modules', '@wharfkit', 'antelope'));

function rebuilt(json) {
  const expirationSec = Math.floor(Date.parse(`${json.expiration}Z`) / 1000) + 30;
  return Transaction.from({
    expiration: expirationSec,
    ref_block_num: Number(json.ref_block_num || 0) & 0xffff,
    ref_block_prefix: Number(json.ref_block_prefix || 0),
    max_net_usage_words: Number(json.net_usage_words || 0),
    max_cpu_usage_ms: Number(json.kcpu_usage || 0),
    delay_sec: Number(json.delay_sec || 0),
    context_free_actions: [],
    actions: (json.actions || []).map((a) => ({
      account: a.account, name: a.name, authorization: a.authorization, data: a.data,
    })),
    transaction_extensions: [],
  });
}

function main() {
  if (command === 'hex') {
    process.stdout.write(Signature.from(argument).data.hexString);
    return;
  }
  if (command === 'sign') {
    const json = JSON.parse(require('fs').readFileSync(0, 'utf8'));
    const chain = chainId ? Checksum256.from(chainId) : Checksum256.from(new Uint8Array(32));
    const digest = rebuilt(json).signingDigest(chain);
    process.stdout.write(PrivateKey.from(argument).signDigest(digest).data.hexString);
    return;
  }
  process.stderr.write('usage: antelope_tool.js DEVNODE_DIR sign WIF [CHAIN_ID] | hex SIGNATURE\n');
  process.exit(2);
}

main();
