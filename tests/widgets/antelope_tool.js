'use strict';
// Signatures made and read by the Antelope library, for checking Ferrowick's
// signature checker against a signer that is not ours.
//
//   node antelope_tool.js DEVNODE_DIR sign WIF [CHAIN_ID]        < transaction JSON
//   node antelope_tool.js DEVNODE_DIR recover SIGNATURE CHAIN_ID < transaction JSON
//   node antelope_tool.js DEVNODE_DIR hex SIG_K1_...
//
// The transaction is read from its JSON as the library reads it
// (Transaction.from), over the all-zero chain id unless another is given.
// sign and hex print the 65-byte compact signature (header byte, r, s) as 130
// hexadecimal digits; recover prints the "EOS" text of the key that made the
// signature over that transaction and chain id.
const path = require('path');

const [devnodeDir, command, argument, chainId] = process.argv.slice(2);
const { Checksum256, PrivateKey, Signature, Transaction } = require(path.resolve(devnodeDir, 'node_modules', '@wharfkit', 'antelope'));

function digest() {
  const json = JSON.parse(require('fs').readFileSync(0, 'utf8'));
  const chain = chainId ? Checksum256.from(chainId) : Checksum256.from(new Uint8Array(32));
  return Transaction.from(json).signingDigest(chain);
}

function main() {
  if (command === 'hex') {
    process.stdout.write(Signature.from(argument).data.hexString);
    return;
  }
  if (command === 'sign') {
    process.stdout.write(PrivateKey.from(argument).signDigest(digest()).data.hexString);
    return;
  }
  if (command === 'recover') {
    process.stdout.write(Signature.from(argument).recoverDigest(digest()).toLegacyString());
    return;
  }
  process.stderr.write('usage: antelope_tool.js DEVNODE_DIR sign WIF [CHAIN_ID] | recover SIGNATURE CHAIN_ID | hex SIGNATURE\n');
  process.exit(2);
}

main();
