'use strict';
// get_accounts_by_authorizers: every permission whose authority lists one of
// the given keys or accounts. An account given by name alone matches any
// of its permissions; given as {actor, permission} only that one.
const { PublicKey } = require('@wharfkit/antelope');
const p = require('../params');
const { fail } = require('../errors');
const { parseName } = require('../names');

function readAccount(value) {
  if (typeof value === 'string') return { actor: parseName(value).toString(), permission: null };
  if (!value || typeof value !== 'object') fail('bad_cast_exception', 'an authorizing account must be a name or {actor, permission}');
  return { actor: parseName(value.actor, 'actor').toString(), permission: parseName(value.permission, 'permission').toString() };
}

function readKey(text) {
  try {
    return PublicKey.from(text).toLegacyString();
  } catch {
    fail('public_key_type_exception', `Invalid public key: ${JSON.stringify(text)}`);
  }
}

function matches(wanted, level) {
  return wanted.actor === level.actor && (wanted.permission === null || wanted.permission === level.permission);
}

function getAccountsByAuthorizers(node, params) {
  const accounts = p.array(params, 'accounts', []).map(readAccount);
  const keys = new Set(p.array(params, 'keys', []).map(readKey));
  const rows = [];
  for (const account of [...node.state.accounts.values()].sort((a, b) => (a.name < b.name ? -1 : 1))) {
    for (const [permName, perm] of account.permissions) {
      const base = { account_name: account.name, permission_name: permName };
      for (const { permission, weight } of perm.auth.accounts) {
        if (accounts.some((w) => matches(w, permission))) {
          rows.push({ ...base, authorizing_account: { ...permission }, weight, threshold: perm.auth.threshold });
        }
      }
      for (const { key, weight } of perm.auth.keys) {
        if (keys.has(key.toLegacyString())) {
          rows.push({ ...base, authorizing_key: key.toLegacyString(), weight, threshold: perm.auth.threshold });
        }
      }
    }
  }
  return { accounts: rows };
}

module.exports = { getAccountsByAuthorizers };
