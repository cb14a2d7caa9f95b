'use strict';
const { Asset } = require('@wharfkit/antelope');
const p = require('../params');
const { nameKey } = require('../names');
const { fail } = require('../errors');
const { timeText } = require('../Chain');
const authority = require('../authority');

const UNLIMITED = { used: 0, available: -1, max: -1 };

// Owner first, then each permission after its parent.
function orderedPermissions(permissions) {
  const ordered = [];
  const visit = (parent) => {
    [...permissions.entries()]
      .filter(([, perm]) => perm.parent === parent)
      .sort(([a], [b]) => (a < b ? -1 : 1))
      .forEach(([name]) => {
        ordered.push(name);
        visit(name);
      });
  };
  visit('');
  return ordered;
}

const CORE_SYMBOL_KEY = BigInt(Asset.SymbolCode.from('SYS').value.toString());

// Left out (undefined) when the account holds no SYS, as nodes do.
function coreBalance(node, name) {
  const hex = node.state.row('eosio.token', nameKey(name), 'accounts', CORE_SYMBOL_KEY);
  return hex ? node.contract('eosio.token').abi.decode('account', hex).balance : undefined;
}

function getAccount(node, params) {
  const name = p.name(params, 'account_name');
  const account = node.state.account(name);
  if (!account) fail('account_query_exception', `Fail to retrieve account for ${name}`);
  const head = node.chain.head();
  return {
    account_name: name,
    head_block_num: head.block_num,
    head_block_time: head.timestamp,
    privileged: account.privileged,
    last_code_update: '1970-01-01T00:00:00.000',
    created: timeText(account.createdMs),
    core_liquid_balance: coreBalance(node, name),
    ram_quota: -1,
    net_weight: -1,
    cpu_weight: -1,
    net_limit: UNLIMITED,
    cpu_limit: UNLIMITED,
    ram_usage: 0,
    permissions: orderedPermissions(account.permissions).map((permName) => {
      const perm = account.permissions.get(permName);
      return { perm_name: permName, parent: perm.parent, required_auth: authority.toJson(perm.auth) };
    }),
  };
}

module.exports = { getAccount };
