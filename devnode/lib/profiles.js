'use strict';
// The two eras of node API the devnode speaks. "2018" is the node Ferrowick
// was first written against: zero chain id, abi_json_to_bin, the account
// history plugin, no system contract. "today" is a Leap 5 / Spring 1.x node
// with the system contract: its own chain id, no server-side packing, RAM
// and stake rules, today's HTTP statuses and get_info members.
const { Checksum256 } = require('@wharfkit/antelope');

const DEFAULT_PROFILE = 'today';

// SHA-256 of the text "ferrowick devnode today": fixed, so signatures made
// for one run still fit the next, and far from the zero id of 2018.
const TODAY_CHAIN_ID = '576eac07adbc4d137ce8be93f1b7333cc702b090e410e92ab9094847a3448673';

// Today's nodes answer these refusals with their own HTTP status; every
// other chain error is 500, as in 2018.
const TODAY_STATUSES = {
  unknown_block_exception: 400,
  account_query_exception: 400,
  unsatisfied_authorization: 401,
  tx_duplicate: 409,
};

const PROFILES = {
  2018: {
    name: '2018',
    chainId: '0'.repeat(64),
    headerLayout: 'ferrowick',
    systemContract: false,
    pushStatus: 200,
    statusOf: () => null,
    sourceDetails: false,
    transactionStatus: false,
  },
  today: {
    name: 'today',
    chainId: TODAY_CHAIN_ID,
    headerLayout: 'standard',
    systemContract: true,
    pushStatus: 202,
    statusOf: (kind) => TODAY_STATUSES[kind] || null,
    sourceDetails: true,
    transactionStatus: true,
  },
};

// transactionStatus: false starts a today node without transaction
// finality tracking, whose get_transaction_status is an Unknown Endpoint.
function profileNamed(name, chainIdHex, { transactionStatus = true } = {}) {
  const base = PROFILES[name];
  if (!base) throw new Error(`--profile must be today or 2018: ${name}`);
  const chainId = chainIdHex === undefined ? base.chainId : chainIdHex.toLowerCase();
  return { ...base, chainId: Checksum256.from(chainId), transactionStatus: base.transactionStatus && transactionStatus };
}

module.exports = { DEFAULT_PROFILE, TODAY_CHAIN_ID, profileNamed };
