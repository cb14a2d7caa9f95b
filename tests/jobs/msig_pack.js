'use strict';
// eosio.msig's propose action packed by the Antelope library, for checking
// the proposals Ferrowick packs against a packer that is not ours.
//
//   node msig_pack.js DEVNODE_DIR ABI_FILE < propose arguments JSON
//
// Prints the action's data as hexadecimal digits.
const fs = require('fs');
const path = require('path');

const [devnodeDir, abiFile] = process.argv.slice(2);
const { ABI, Serializer } = require(path.resolve(devnodeDir, 'node_modules', '@wharfkit', 'antelope'));

const abi = ABI.from(JSON.parse(fs.readFileSync(abiFile, 'utf8')));
const value = JSON.parse(fs.readFileSync(0, 'utf8'));
process.stdout.write(Serializer.encode({ object: value, abi, type: 'propose' }).hexString);
