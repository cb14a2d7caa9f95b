'use strict';
// The simulated node: its chain, its state, the contracts that act on that
// state and the record of accepted transactions.
const fs = require('fs');
const path = require('path');
const { Asset } = require('@wharfkit/antelope');
const { Chain } = require('./Chain');
const { State } = require('./State');
const { History } = require('./History');
const { ContractAbi } = require('./ContractAbi');
const authority = require('./authority');
const system = require('./contracts/system');
const systemResources = require('./contracts/systemResources');
const { checkRam } = require('./contracts/resources');
const token = require('./contracts/token');
const { fail } = require('./errors');
const { profileNamed, DEFAULT_PROFILE } = require('./profiles');

const ABI_DIR = path.join(__dirname, '..', 'abi');
// In whole tokens of the core symbol.
const TOKEN_MAX_SUPPLY = 10000000000n;
const TOKEN_GENESIS_ISSUE = 1000000000n;

// Without the system contract eosio knows only the account actions; with it
// the resource actions as well.
function systemContract(profile) {
  const actions = profile.systemContract
    ? {
      newaccount: systemResources.newaccount,
      updateauth: systemResources.updateauth,
      buyrambytes: systemResources.buyrambytes,
      delegatebw: systemResources.delegatebw,
    }
    : { newaccount: system.newaccount, updateauth: system.updateauth };
  const json = JSON.parse(fs.readFileSync(path.join(ABI_DIR, 'eosio.abi.json'), 'utf8'));
  const market = profile.systemContract ? systemResources.RAM_MARKET_ABI : { structs: [], tables: [] };
  const abi = new ContractAbi({
    ...json,
    structs: [...json.structs, ...market.structs],
    actions: json.actions.filter((a) => actions[a.name]),
    tables: [...json.tables, ...market.tables],
  });
  return { abi, actions };
}

class DevNode {
  constructor({
    genesisKey, blockMs, abis = [], clock, profile = profileNamed(DEFAULT_PROFILE), lie = null,
    coreSymbol = Asset.Symbol.from(systemResources.DEFAULT_CORE_SYMBOL),
  }) {
    this.profile = profile;
    this.coreSymbol = coreSymbol;
    this.lie = lie;
    this.infoCount = 0;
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
    if (this.profile.systemContract) {
      createAccount(systemResources.RAM_ACCOUNT, false);
      createAccount(systemResources.STAKE_ACCOUNT, false);
    }
    this.contracts.set('eosio', systemContract(this.profile));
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
    const touched = new Set();
    const core = (whole) => systemResources.wholeTokens(whole, this.coreSymbol).toString();
    this.runAction({ account: token.CODE, name: 'create', authorization: asToken },
      { issuer: 'eosio', maximum_supply: core(TOKEN_MAX_SUPPLY) }, timeMs, touched);
    this.runAction({ account: token.CODE, name: 'issue', authorization: asEosio },
      { to: 'eosio', quantity: core(TOKEN_GENESIS_ISSUE), memo: 'genesis' }, timeMs, touched);
    if (this.profile.systemContract) {
      systemResources.openRamMarket(this.state, this.contract('eosio').abi, this.coreSymbol);
    }
  }

  contract(account) {
    return this.contracts.get(account) || null;
  }

  // Runs the actions all or nothing, then holds every account whose RAM
  // changed to its quota. Returns each action's decoded data and names.
  applyActions(actions, timeMs) {
    const touched = new Set();
    const results = actions.map((a) => this.applyAction(a, a.hex_data, timeMs, touched));
    checkRam(this.state, touched);
    return results;
  }

  // Decodes one action's data through its contract's ABI and runs it. An
  // account without a contract runs nothing, as on a chain where no code is
  // set. Returns the decoded data (or null) and the accounts it names.
  applyAction(action, dataHex, timeMs, touched) {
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
    this.runAction(action, data, timeMs, touched);
    return { data, names: contract.abi.namesIn(type, data) };
  }

  runAction(action, data, timeMs, touched) {
    const contract = this.contract(action.account);
    const handler = contract.actions[action.name];
    if (!handler) return;
    handler({
      state: this.state,
      abi: contract.abi,
      coreSymbol: this.coreSymbol,
      action,
      timeMs,
      requireAuth(name) {
        if (!action.authorization.some((level) => level.actor === name)) {
          fail('missing_auth_exception', `missing authority of ${name}`);
        }
      },
      inline: (inner, innerData) => this.runAction(inner, innerData, timeMs, touched),
      touchRam: (name) => touched.add(name),
    }, data);
  }

  // Accounts it created and those whose owner or active authority lists it.
  controlledBy(controller, { created = false } = {}) {
    const controlled = [];
    for (const account of this.state.accounts.values()) {
      const lists = ['owner', 'active'].some((p) => {
        const perm = account.permissions.get(p);
        return perm && perm.auth.accounts.some((a) => a.permission.actor === controller);
      });
      if (lists || (created && account.creator === controller)) controlled.push(account.name);
    }
    return controlled.sort();
  }
}

module.exports = { DevNode };
