'use strict';
// The simulated node: its chain, its state, the contracts that act on that
// state and the record of accepted transactions.
const fs = require('fs');
const path = require('path');
const { Asset } = require('@wharfkit/antelope');
const { Chain } = require('./Chain');
const { State } = require('./State');
const { History } = require('./History');
const { TransactionStatus } = require('./TransactionStatus');
const { ContractAbi } = require('./ContractAbi');
const authority = require('./authority');
const system = require('./contracts/system');
const systemResources = require('./contracts/systemResources');
const { checkRam } = require('./contracts/resources');
const token = require('./contracts/token');
const devtest = require('./contracts/devtest');
const msig = require('./contracts/msig');
const code = require('./contracts/code');
const tables = require('./contracts/tables');
const { Execution } = require('./Execution');
const { profileNamed, DEFAULT_PROFILE } = require('./profiles');

const ABI_DIR = path.join(__dirname, '..', 'abi');
// In whole tokens of the core symbol.
const TOKEN_MAX_SUPPLY = 10000000000n;
const TOKEN_GENESIS_ISSUE = 1000000000n;

// Without the system contract eosio knows only the account actions; with it
// the resource actions as well.
function systemContract(profile) {
  const rules = profile.systemContract ? systemResources : system;
  const actions = {
    newaccount: rules.newaccount,
    updateauth: rules.updateauth,
    deleteauth: rules.deleteauth,
    linkauth: rules.linkauth,
    unlinkauth: rules.unlinkauth,
    setcode: profile.systemContract ? systemResources.setcode : code.setcode,
    setabi: profile.systemContract ? systemResources.setabi : code.setabi,
    ...(profile.systemContract ? { buyrambytes: systemResources.buyrambytes, delegatebw: systemResources.delegatebw } : {}),
  };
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
    this.transactionStatus = new TransactionStatus(this.chain);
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
      createAccount(msig.CODE, true);
      this.contracts.set(msig.CODE, { abi: ContractAbi.load(path.join(ABI_DIR, 'eosio.msig.abi.json')), actions: msig.actions });
    }
    this.contracts.set('eosio', systemContract(this.profile));
    this.contracts.set(token.CODE, {
      abi: ContractAbi.load(path.join(ABI_DIR, 'eosio.token.abi.json')),
      actions: { create: token.create, issue: token.issue, transfer: token.transfer },
    });
    this.contracts.set(devtest.CODE, { abi: ContractAbi.load(path.join(ABI_DIR, 'devtest.abi.json')), actions: devtest.actions });
    this.state.createAccount(devtest.CODE, {
      createdMs: timeMs,
      permissions: new Map([
        ['owner', { parent: '', auth: authority.singleKey(genesisKey) }],
        ['active', { parent: 'owner', auth: authority.withCodePermission(genesisKey, devtest.CODE) }],
      ]),
    });
    createAccount(tables.CODE, false);
    this.contracts.set(tables.CODE, tables.contract());
    tables.fill(this.state, this.contract(tables.CODE).abi);
    for (const name of this.contracts.keys()) this.state.setCode(name, { standIn: true, codeSequence: 1, abiSequence: 1 });
    for (const { account, abi } of abis) {
      if (!this.state.account(account)) createAccount(account, false);
      this.contracts.set(account, { abi, actions: {} });
      this.state.setCode(account, { standIn: true, codeSequence: 1, abiSequence: 1 });
    }
    const asEosio = [{ actor: 'eosio', permission: 'active' }];
    const asToken = [{ actor: token.CODE, permission: 'active' }];
    const core = (whole) => systemResources.wholeTokens(whole, this.coreSymbol).toString();
    const run = new Execution(this, timeMs);
    run.runDecoded({ account: token.CODE, name: 'create', authorization: asToken },
      { issuer: 'eosio', maximum_supply: core(TOKEN_MAX_SUPPLY) });
    run.runDecoded({ account: token.CODE, name: 'issue', authorization: asEosio },
      { to: 'eosio', quantity: core(TOKEN_GENESIS_ISSUE), memo: 'genesis' });
    if (this.profile.systemContract) {
      systemResources.openRamMarket(this.state, this.contract('eosio').abi, this.coreSymbol);
    }
  }

  contract(account) {
    return this.contracts.get(account) || null;
  }

  // Sets (or, with null, removes) an account's contract within the state's
  // transaction, so a refused or computed transaction leaves it as it was.
  setContract(account, contract) {
    const before = this.contracts.get(account);
    if (contract === null) this.contracts.delete(account);
    else this.contracts.set(account, contract);
    this.state.record(() => (before ? this.contracts.set(account, before) : this.contracts.delete(account)));
  }

  // Runs the actions all or nothing, then holds every account whose RAM
  // changed to its quota. Returns the traces of the run.
  execute(actions, timeMs) {
    const run = new Execution(this, timeMs);
    const traces = run.runAll(actions);
    checkRam(this.state, run.touched);
    return { traces, cpuUsageUs: run.cpuUsageUs() };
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
