'use strict';
// The table contract devtables: no actions, one table "items" (scope
// devtables) of 600 rows filled at genesis, kept under its primary key id
// and two secondary indexes, as a multi_index contract declares them:
// position 2 by owner (name, 50 rows per owner) and position 3 by score
// (float64, no two rows alike). The contract pays for every row: an owner
// is a name in the row, not an account, so that tests may create accounts
// of those names without inheriting fifty rows of RAM.
const path = require('path');
const { ContractAbi } = require('../ContractAbi');
const { nameKey } = require('../names');

const CODE = 'devtables';
const TABLE = 'items';
const ROWS = 600;
const OWNERS = ['alice', 'bob', 'carol', 'dave', 'erin', 'frank', 'grace', 'heidi', 'ivan', 'judy', 'mallory', 'niaj'];

const INDEXES = {
  [TABLE]: [
    { position: 2, keyType: 'name', key: (row) => row.owner },
    { position: 3, keyType: 'float64', key: (row) => row.score },
  ],
};

function item(id) {
  // 7919 is prime to 1000, so ids 1 to 999 give as many different scores.
  return { id, owner: OWNERS[(id - 1) % OWNERS.length], score: ((id * 7919) % 1000) / 4, label: `item ${id}` };
}

function contract() {
  return { abi: ContractAbi.load(path.join(__dirname, '..', '..', 'abi', 'devtables.abi.json')), actions: {}, indexes: INDEXES };
}

function fill(state, abi) {
  for (let id = 1; id <= ROWS; id += 1) {
    const row = item(id);
    state.setRow(CODE, nameKey(CODE), TABLE, BigInt(id), abi.encode('item', row).hexString, CODE);
  }
}

module.exports = { CODE, TABLE, ROWS, OWNERS, contract, fill, item };
