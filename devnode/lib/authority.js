'use strict';
// Authorities: a threshold met by weighted keys and weighted permissions of
// other accounts. Delays are not simulated, so wait entries never count.
const { PublicKey } = require('@wharfkit/antelope');

const MAX_DEPTH = 6;

function fromAbi(value) {
  return {
    threshold: Number(value.threshold),
    keys: value.keys.map((k) => ({ key: PublicKey.from(k.key), weight: Number(k.weight) })),
    accounts: value.accounts.map((a) => ({
      permission: { actor: String(a.permission.actor), permission: String(a.permission.permission) },
      weight: Number(a.weight),
    })),
    waits: value.waits.map((w) => ({ wait_sec: Number(w.wait_sec), weight: Number(w.weight) })),
  };
}

function singleKey(key) {
  return { threshold: 1, keys: [{ key: PublicKey.from(key), weight: 1 }], accounts: [], waits: [] };
}

// The key, or the account's contract sending inline actions: the active
// authority of an account whose contract acts in its name.
function withCodePermission(key, account) {
  return {
    threshold: 1,
    keys: [{ key: PublicKey.from(key), weight: 1 }],
    accounts: [{ permission: { actor: account, permission: 'eosio.code' }, weight: 1 }],
    waits: [],
  };
}

function toJson(auth) {
  return {
    threshold: auth.threshold,
    keys: auth.keys.map((k) => ({ key: k.key.toLegacyString(), weight: k.weight })),
    accounts: auth.accounts.map((a) => ({ permission: { ...a.permission }, weight: a.weight })),
    waits: auth.waits.map((w) => ({ ...w })),
  };
}

// A threshold above zero that the entries can reach, and no entry twice.
function isValid(auth) {
  const entries = [...auth.keys, ...auth.accounts, ...auth.waits];
  const total = entries.reduce((sum, e) => sum + e.weight, 0);
  const keyTexts = auth.keys.map((k) => k.key.toLegacyString());
  const levels = auth.accounts.map((a) => `${a.permission.actor}@${a.permission.permission}`);
  return auth.threshold > 0 && total >= auth.threshold && entries.every((e) => e.weight > 0)
    && new Set(keyTexts).size === keyTexts.length && new Set(levels).size === levels.length;
}

function levelText(level) {
  return JSON.stringify({ actor: level.actor, permission: level.permission });
}

// Decides whether given keys (or given permissions, which count as met
// wherever they stand) satisfy permissions, and remembers which keys it
// needed: entries are tried from the heaviest down and the tally stops as
// soon as the threshold is met, so only the keys that counted are "used".
class AuthorityChecker {
  constructor(state, keys, levels = []) {
    this.state = state;
    this.keys = new Map(keys.map((k) => [PublicKey.from(k).toLegacyString(), k]));
    this.levels = new Set(levels.map((l) => `${l.actor}@${l.permission}`));
    this.used = new Set();
  }

  provided(level) {
    return this.levels.has(`${level.actor}@${level.permission}`);
  }

  satisfiedLevel(level) {
    if (this.provided(level)) return true;
    const permission = this.state.permission(level.actor, level.permission);
    return Boolean(permission) && this.satisfied(permission.auth, 0);
  }

  satisfied(auth, depth) {
    if (depth > MAX_DEPTH) return false;
    const before = new Set(this.used);
    const entries = [
      ...auth.keys.map((k) => ({ weight: k.weight, key: k.key.toLegacyString() })),
      ...auth.accounts.map((a) => ({ weight: a.weight, level: a.permission })),
    ].sort((a, b) => b.weight - a.weight);
    let total = 0;
    for (const entry of entries) {
      if (entry.key !== undefined ? this.useKey(entry.key) : this.satisfiedNested(entry.level, depth)) {
        total += entry.weight;
        if (total >= auth.threshold) return true;
      }
    }
    this.used = before;
    return false;
  }

  useKey(keyText) {
    if (!this.keys.has(keyText)) return false;
    this.used.add(keyText);
    return true;
  }

  satisfiedNested(level, depth) {
    if (this.provided(level)) return true;
    const permission = this.state.permission(level.actor, level.permission);
    return Boolean(permission) && this.satisfied(permission.auth, depth + 1);
  }

  unusedKeys() {
    return [...this.keys.keys()].filter((k) => !this.used.has(k));
  }
}

module.exports = {
  fromAbi, singleKey, withCodePermission, toJson, isValid, levelText, AuthorityChecker,
};
