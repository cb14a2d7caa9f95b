'use strict';
// Packing action arguments by the contract's ABI with the Antelope library,
// timed inside Node, for the ABI benchmark to hold Ferrowick against.
//
//   node abi_anchor.js DEVNODE_DIR ABI_TEST_DIR POOL_FILE ACTION [WARMUP_JOBS]
//
// POOL_FILE is the JSON array of cases the C++ side measures too; only those
// of ACTION are run. The worker warms up, answers "ready", then reads one
// number N per line, runs N jobs (walking the pool) and answers the
// nanoseconds they took.
const fs = require('fs');
const path = require('path');
const serveJobs = require('./anchor_loop');

const [devnodeDir, testDir, poolFile, action, warmupText] = process.argv.slice(2);
const { ABI, Serializer } = require(path.join(devnodeDir, 'node_modules', '@wharfkit', 'antelope'));

const abis = {
  token: ABI.from(JSON.parse(fs.readFileSync(path.join(devnodeDir, 'abi', 'eosio.token.abi.json'), 'utf8'))),
  test: ABI.from(JSON.parse(fs.readFileSync(path.join(testDir, 'test.abi.json'), 'utf8'))),
};
const pool = JSON.parse(fs.readFileSync(poolFile, 'utf8')).filter((c) => c.action === action);
serveJobs(pool, (c) => Serializer.encode({ object: c.args, type: c.action, abi: abis[c.abi] }).array.length,
  warmupText);
