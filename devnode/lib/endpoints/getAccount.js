'use strict';
const { Asset } = require('@wharfkit/antelope');
const p = require('../params');
const { nameKey } = require('../names');
const { fail } = require('../errors');
const { timeText } = require('../Chain');
const authority = require('../authority');
const { ramUsage, ramQuota } = require('../contracts/resources');

const { ANY } = require('../authorization');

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

// A link to every action of a contract names no action.
function linkedAction(link) {
  return link.type === '' ? { account: link.code } : { account: link.code, action: link.type };
}

// Left out (undefined) when the account holds none of the core token, as
// nodes do.
function coreBalance(node, name) {
  const key = BigInt(node.coreSymbol.code.value.toString());
  const hex = node.state.row('eosio.token', nameKey(name), 'accounts', key);
  return hex ? node.contract('eosio.token').abi.decode('account', hex).balance : undefined;
}

// CPU and NET are not metered: the limit is the stake, 1 us of CPU and 1
// byte of NET for each smallest unit of the core token (0.0001 SYS), and
// nothing of it is ever used.
function limit(units, head) {
  if (units === null) return { ...UNLIMITED, last_usage_update_time: head.timestamp, current_used: -1 };
  const max = Number(units);
  return { used: 0, available: max, max, last_usage_update_time: head.timestamp, current_used: 0 };
}

// The members of today's get_account that follow from the account's
// resources; an account without limits reports -1 as a fresh chain does.
function resourceMembers(node, account, head) {
  const core = (units) => Asset.fromUnits(units.toString(), node.coreSymbol).toString();
  const r = account.resources;
  const name = account.name;
  return {
    ram_quota: ramQuota(account),
    net_weight: r ? Number(r.netUnits) : -1,
    cpu_weight: r ? Number(r.cpuUnits) : -1,
    net_limit: limit(r ? r.netUnits : null, head),
    cpu_limit: limit(r ? r.cpuUnits : null, head),
    ram_usage: ramUsage(node.state, account),
    subjective_cpu_bill_limit: { used: 0, available: 0, max: 0, last_usage_update_time: head.timestamp, current_used: 0 },
    total_resources: r
      ? { owner: name, net_weight: core(r.netUnits), cpu_weight: core(r.cpuUnits), ram_bytes: r.ramBytes }
      : null,
    self_delegated_bandwidth: r && (r.selfNetUnits || r.selfCpuUnits)
      ? { from: name, to: name, net_weight: core(r.selfNetUnits), cpu_weight: core(r.selfCpuUnits) }
      : null,
    refund_request: null,
    voter_info: null,
    rex_info: null,
    eosio_any_linked_actions: node.state.linksOf(name).filter((l) => l.requirement === ANY).map(linkedAction),
  };
}

function getAccount(node, params) {
  const name = p.name(params, 'account_name');
  const account = node.state.account(name);
  if (!account) fail('account_query_exception', `Fail to retrieve account for ${name}`);
  const head = node.chain.head();
  const today = node.profile.systemContract;
  return {
    account_name: name,
    head_block_num: head.block_num,
    head_block_time: head.timestamp,
    privileged: account.privileged,
    last_code_update: timeText(node.state.codeOf(name).codeUpdateMs || 0),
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
      const json = { perm_name: permName, parent: perm.parent, required_auth: authority.toJson(perm.auth) };
      const links = node.state.linksOf(name).filter((l) => l.requirement === permName).map(linkedAction);
      return today ? { ...json, linked_actions: links } : json;
    }),
    ...(today ? resourceMembers(node, account, head) : {}),
  };
}

module.exports = { getAccount };
