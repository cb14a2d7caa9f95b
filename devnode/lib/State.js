'use strict';
// Accounts, their permissions and the contract tables. Every change made
// inside transact() is undone when the callback throws, so a transaction
// whose third action fails leaves nothing of its first two behind.

class State {
  constructor() {
    this.accounts = new Map();
    this.tables = new Map();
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

  // Rows are held as their packed bytes (hexadecimal text), keyed by the
  // primary key as a BigInt.
  table(code, scope, table) {
    return this.tables.get(tableKey(code, scope, table)) || null;
  }

  row(code, scope, table, primaryKey) {
    const rows = this.table(code, scope, table);
    return (rows && rows.get(primaryKey)) || null;
  }

  setRow(code, scope, table, primaryKey, hex) {
    const key = tableKey(code, scope, table);
    if (!this.tables.has(key)) this.tables.set(key, new Map());
    const rows = this.tables.get(key);
    const before = rows.get(primaryKey);
    rows.set(primaryKey, hex);
    this.record(() => (before === undefined ? rows.delete(primaryKey) : rows.set(primaryKey, before)));
  }
}

function tableKey(code, scope, table) {
  return `${code}/${scope}/${table}`;
}

module.exports = { State };
