'use strict';
// Accounts, their permissions and the contract tables. Every change made
// inside transact() is undone when the callback throws, so a transaction
// whose third action fails leaves nothing of its first two behind.

class State {
  constructor() {
    this.accounts = new Map();
    this.tables = new Map();
    this.links = new Map();
    this.sequences = new Map();
    this.codes = new Map();
    this.rowPayers = new Map();
    this.paidBytes = new Map();
    this.journal = null;
  }

  transact(fn) {
    const outer = this.journal;
    this.journal = [];
    try {
      const result = fn();
      if (outer) outer.push(...this.journal);
      return result;
    } catch (error) {
      for (const undo of this.journal.reverse()) undo();
      throw error;
    } finally {
      this.journal = outer;
    }
  }

  // Runs fn and undoes whatever it changed, returning its result.
  tryOut(fn) {
    const outer = this.journal;
    this.journal = [];
    try {
      return fn();
    } finally {
      for (const undo of this.journal.reverse()) undo();
      this.journal = outer;
    }
  }

  record(undo) {
    if (this.journal) this.journal.push(undo);
  }

  account(name) {
    return this.accounts.get(name) || null;
  }

  // permissions: Map from permission name to { parent, auth }; resources:
  // null for an account without limits.
  createAccount(name, { createdMs, privileged = false, permissions, creator = null, resources = null }) {
    this.accounts.set(name, { name, createdMs, privileged, permissions, creator, resources });
    this.record(() => this.accounts.delete(name));
  }

  setResources(name, resources) {
    const account = this.accounts.get(name);
    const before = account.resources;
    account.resources = resources;
    this.record(() => { account.resources = before; });
  }

  permission(actor, permission) {
    const account = this.accounts.get(actor);
    return (account && account.permissions.get(permission)) || null;
  }

  setPermission(actor, permission, value) {
    const permissions = this.accounts.get(actor).permissions;
    const before = permissions.get(permission);
    permissions.set(permission, value);
    this.record(() => (before ? permissions.set(permission, before) : permissions.delete(permission)));
  }

  // The next number of a counter that receipts carry: kind 'global', or
  // 'recv' and 'auth' per account. Undone with the transaction.
  nextSequence(kind, key) {
    const id = `${kind}/${key}`;
    const before = this.sequences.get(id) || 0;
    this.sequences.set(id, before + 1);
    this.record(() => this.sequences.set(id, before));
    return before + 1;
  }

  // The permission an account links to a contract's action ('' for every
  // action of the contract), or null.
  link(account, code, type) {
    return this.links.get(linkKey(account, code, type)) || null;
  }

  setLink(account, code, type, requirement) {
    const key = linkKey(account, code, type);
    const before = this.links.get(key);
    if (requirement === null) this.links.delete(key);
    else this.links.set(key, { account, code, type, requirement });
    this.record(() => (before ? this.links.set(key, before) : this.links.delete(key)));
  }

  linksOf(account) {
    return [...this.links.values()].filter((l) => l.account === account);
  }

  removePermission(actor, permission) {
    const permissions = this.accounts.get(actor).permissions;
    const before = permissions.get(permission);
    permissions.delete(permission);
    this.record(() => permissions.set(permission, before));
  }

  // The code and ABI set on an account: sizes in bytes (what RAM is billed
  // for), the code's SHA-256 (standIn: a contract the devnode runs
  // without code bytes), and how often each was set.
  codeOf(name) {
    return this.codes.get(name) || {
      codeBytes: 0, codeHash: null, standIn: false, abiBytes: 0, codeSequence: 0, abiSequence: 0, codeUpdateMs: null,
    };
  }

  setCode(name, info) {
    const before = this.codes.get(name);
    this.codes.set(name, { ...this.codeOf(name), ...info });
    this.record(() => (before ? this.codes.set(name, before) : this.codes.delete(name)));
  }

  // Rows are held as their packed bytes (hexadecimal text), keyed by the
  // primary key as a BigInt.
  table(code, scope, table) {
    return this.tables.get(tableKey(code, scope, table)) || null;
  }

  row(code, scope, table, primaryKey) {
    const rows = this.table(code, scope, table);
    return (rows && rows.get(primaryKey)) || null;
  }

  // The account billed for the row's RAM; the contract where none is.
  payer(code, scope, table, primaryKey) {
    const paid = this.rowPayers.get(`${tableKey(code, scope, table)}/${primaryKey}`);
    return paid ? paid.payer : code;
  }

  // payer: the account billed for the row's RAM, or null where none is.
  setRow(code, scope, table, primaryKey, hex, payer = null) {
    const key = tableKey(code, scope, table);
    if (!this.tables.has(key)) this.tables.set(key, new Map());
    const rows = this.tables.get(key);
    const before = rows.get(primaryKey);
    rows.set(primaryKey, hex);
    this.record(() => (before === undefined ? rows.delete(primaryKey) : rows.set(primaryKey, before)));
    this.billRow(`${key}/${primaryKey}`, payer, payer === null ? 0 : hex.length / 2 + ROW_OVERHEAD_BYTES);
  }

  removeRow(code, scope, table, primaryKey) {
    const key = tableKey(code, scope, table);
    const rows = this.tables.get(key);
    if (!rows || !rows.has(primaryKey)) return;
    const before = rows.get(primaryKey);
    rows.delete(primaryKey);
    this.record(() => rows.set(primaryKey, before));
    this.billRow(`${key}/${primaryKey}`, null, 0);
  }

  billRow(rowKey, payer, bytes) {
    const before = this.rowPayers.get(rowKey);
    if (before) this.addPaid(before.payer, -before.bytes);
    if (payer === null) this.rowPayers.delete(rowKey);
    else {
      this.rowPayers.set(rowKey, { payer, bytes });
      this.addPaid(payer, bytes);
    }
    this.record(() => (before ? this.rowPayers.set(rowKey, before) : this.rowPayers.delete(rowKey)));
  }

  addPaid(payer, bytes) {
    const before = this.paidBytes.get(payer) || 0;
    this.paidBytes.set(payer, before + bytes);
    this.record(() => this.paidBytes.set(payer, before));
  }

  rowBytesPaidBy(name) {
    return this.paidBytes.get(name) || 0;
  }
}

// What a node bills for a table row besides its bytes.
const ROW_OVERHEAD_BYTES = 112;

function linkKey(account, code, type) {
  return `${account}/${code}/${type}`;
}

function tableKey(code, scope, table) {
  return `${code}/${scope}/${table}`;
}

module.exports = { State };
