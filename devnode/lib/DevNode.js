'use strict';
// The simulated node: its chain, its state, the contracts that act on that
// state and the record of accepted transactions.
const path = require('path');
const { Chain } = require('./Chain');
const { State } = require('./State');
const { History } = require('./History');
const { ContractAbi } = require('./ContractAbi');
const authority = require('./authority');
const system = require('./contracts/system');
const token = require('./contracts/token');
const { fail } = require('./errors');

const ABI_DIR = path.join(__dirname, '..', 'abi');
const TOKEN_MAX_SUPPLY = '10000000000.0000 SYS';
const TOKEN_GENESIS_ISSUE = '1000000000.0000 SYS';

class DevNode {
  constructor({ genesisKey, blockMs, abis = [], clock }) {
    this.chain = new Chain({ blockMs, clock });
    this.state = new State();
    this.history = new History();
    this.acceptedIds = new Set();
    this.globalSequence = 0;
    this.contracts = new Map();
    this.genesis(genesisKey, abis);
  }

  start() {
    this.chain.start();
  }

  stop() {
    this.chain.stop();
  }

  genesis(genesisKey, abis) {
    const timeMs = this.chain.head().timeMs;
    const createAccount = (name, privileged) => this.state.createAccount(name, {
      createdMs: timeMs,
      privileged,
      permissions: new Map([
        ['owner', { parent: '', auth: authority.singleKey(genesisKey) }],
        ['active', { parent: 'owner', auth: authority.singleKey(genesisKey) }],
      ]),
    });
    createAccount('eosio', true);
    createAccount(token.CODE, false);
    this.contracts.set('eosio', {
      abi: ContractAbi.load(path.join(ABI_DIR, 'eosio.abi.json')),
      actions: { newaccount: system.newaccount, updateauth: system.updateauth },
    });
    this.contracts.set(token.CODE, {
      abi: ContractAbi.load(path.join(ABI_DIR, 'eosio.token.abi.json')),
      actions: { create: token.create, issue: token.issue, transfer: token.transfer },
    });
    for (const { account, abi } of abis) {
      if (!this.state.account(account)) createAccount(account, false);
      this.contracts.set(account, { abi, actions: {} });
    }
    const asEosio = [{ actor: 'eosio', permission: 'active' }];
    const asToken = [{ actor: token.CODE, permission: 'active' }];
    this.runAction({ account: token.CODE, name: 'create', authorization: asToken },
      { issuer: 'eosio', maximum_supply: TOKEN_MAX_SUPPLY }, timeMs);
    this.runAction({ account: token.CODE, name: 'issue', authorization: asEosio },
      { to: 'eosio', quantity: TOKEN_GENESIS_ISSUE, memo: 'genesis' }, timeMs);
  }

  contract(account) {
    return this.contracts.get(account) || null;
  }

  // Decodes one action's data through its contract's ABI and runs it. An
  // account without a contract runs nothing, as on a chain where no code is
  // set. Returns the decoded data (or null) and the accounts it names.
  applyAction(action, dataHex, timeMs) {
    if (!this.state.account(action.account)) {
      fail('action_validate_exception', `action's code account '${action.account}' does not exist`);
    }
    const contract = this.contract(action.account);
    if (!contract) return { data: null, names: [] };
    const type = contract.abi.actionType(action.name);
    if (!type) fail('action_validate_exception', `Unknown action ${action.name} in contract ${action.account}`);
    let data;
    try {
      data = contract.abi.decode(type, dataHex);
    } catch (error) {
      fail('unpack_exception', `Unable to unpack the data of action ${action.account}::${action.name}: ${error.message}`);
    }
    this.runAction(action, data, timeMs);
    return { data, names: contract.abi.namesIn(type, data) };
  }

  runAction(action, data, timeMs) {
    const contract = this.contract(action.account);
    const handler = contract.actions[action.name];
    if (!handler) return;
    handler({
      state: this.state,
      abi: contract.abi,
      action,
      timeMs,
      requireAuth(name) {
        if (!action.authorization.some((level) => level.actor === name)) {
          fail('missing_auth_exception', `missing authority of ${name}`);
        }
      },
    }, data);
  }

  // Accounts whose owner or active authority lists the given account.
  controlledBy(controller) {
    const controlled = [];
    for (const account of this.state.accounts.values()) {
      const lists = ['owner', 'active'].some((p) => {
        const perm = account.permissions.get(p);
        return perm && perm.auth.accounts.some((a) => a.permission.actor === controller);
      });
      if (lists) controlled.push(account.name);
    }
    return controlled.sort();
  }
}

module.exports = { DevNode };
