'use strict';
// The binary form the Antelope library writes for a JSON ABI, for checking
// the form a deploy sends in setabi against an encoder that is not ours.
//
//   node antelope_abi_bytes.js DEVNODE_DIR FILE.abi.json
//
// Prints the bytes as lower-case hexadecimal.
const fs = require('fs');
const path = require('path');

const [devnodeDir, file] = process.argv.slice(2);
const { ABI, Serializer } = require(path.resolve(devnodeDir, 'node_modules', '@wharfkit', 'antelope'));

const abi = ABI.from(JSON.parse(fs.readFileSync(file, 'utf8')));
process.stdout.write(Buffer.from(Serializer.encode({ object: abi }).array).toString('hex'));
