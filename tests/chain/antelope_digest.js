'use strict';
// The signing digest the Antelope library computes for a transaction given
// as JSON on stdin, over the chain id given as 64 hexadecimal digits:
//
//   node antelope_digest.js CHAIN_ID < transaction JSON
//
// prints Transaction.from(json).signingDigest(chainId) as hexadecimal.
const { Checksum256, Transaction } = require('@wharfkit/antelope');

const json = JSON.parse(require('fs').readFileSync(0, 'utf8'));
process.stdout.write(Transaction.from(json).signingDigest(Checksum256.from(process.argv[2])).hexString);
