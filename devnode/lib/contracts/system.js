'use strict';
// eosio's account actions: newaccount, and the permission actions
// updateauth, deleteauth, linkauth and unlinkauth.
const authority = require('../authority');
const { fail } = require('../errors');

function checkAuthority(state, auth, what) {
  if (!authority.isValid(auth)) fail('action_validate_exception', `Invalid ${what} authority`);
  for (const { permission } of auth.accounts) {
    if (!state.account(permission.actor)) {
      fail('action_validate_exception', `account '${permission.actor}' does not exist`);
    }
    // eosio.code is no stored permission: it stands for the account's
    // contract sending inline actions.
    const builtIn = ['owner', 'active', 'eosio.code'].includes(permission.permission);
    if (!builtIn && !state.permission(permission.actor, permission.permission)) {
      fail('action_validate_exception', `permission '${permission.permission}' does not exist`);
    }
  }
}

function newaccount(ctx, data) {
  const { state } = ctx;
  ctx.requireAuth(data.creator);
  const name = data.name;
  if (name === '') fail('action_validate_exception', 'account name cannot be empty');
  if (name.length > 12) fail('action_validate_exception', 'account names can only be 12 chars long');
  const creator = state.account(data.creator);
  if (name.startsWith('eosio.') && !(creator && creator.privileged)) {
    fail('action_validate_exception', "only privileged accounts can have names that start with 'eosio.'");
  }
  if (state.account(name)) {
    fail('account_name_exists_exception', `Cannot create account named ${name}, as that name is already taken`);
  }
  const owner = authority.fromAbi(data.owner);
  const active = authority.fromAbi(data.active);
  checkAuthority(state, owner, 'owner');
  checkAuthority(state, active, 'active');
  state.createAccount(name, {
    createdMs: ctx.timeMs,
    creator: data.creator,
    permissions: new Map([
      ['owner', { parent: '', auth: owner }],
      ['active', { parent: 'owner', auth: active }],
    ]),
  });
}

// Which declared permission may change a permission is checked with the
// transaction's authorizations, before any action runs; here the change
// itself.
function updateauth(ctx, data) {
  const { state } = ctx;
  const { account, permission, parent } = data;
  ctx.requireAuth(account);
  if (permission === '') fail('action_validate_exception', 'Cannot create authority with empty name');
  if (permission.startsWith('eosio.')) fail('action_validate_exception', "Permission names that start with 'eosio.' are reserved");
  if (permission === parent) fail('action_validate_exception', 'Cannot set an authority as its own parent');
  if (!state.account(account)) fail('action_validate_exception', `account '${account}' does not exist`);
  const auth = authority.fromAbi(data.auth);
  if (!authority.isValid(auth)) fail('action_validate_exception', 'Invalid updated authority');
  if (permission === 'active' && parent !== 'owner') {
    fail('action_validate_exception', "Cannot change active authority's parent from owner");
  }
  if (permission === 'owner' && parent !== '') fail('action_validate_exception', "Cannot change owner authority's parent");
  if (permission !== 'owner' && parent === '') fail('action_validate_exception', 'Only owner permission can have empty parent');
  checkAuthority(state, auth, 'updated');
  if (parent && permission !== 'owner' && !state.permission(account, parent)) {
    fail('permission_query_exception', `permission '${parent}' of account '${account}' does not exist`);
  }
  const existing = state.permission(account, permission);
  if (existing && existing.parent !== parent) {
    fail('action_validate_exception', 'Changing parent authority is not currently supported');
  }
  state.setPermission(account, permission, { parent, auth });
}

function deleteauth(ctx, data) {
  const { state } = ctx;
  const { account, permission } = data;
  ctx.requireAuth(account);
  if (permission === 'active') fail('action_validate_exception', 'Cannot delete active authority');
  if (permission === 'owner') fail('action_validate_exception', 'Cannot delete owner authority');
  const [link] = state.linksOf(account).filter((l) => l.requirement === permission);
  if (link) {
    fail('action_validate_exception', `Cannot delete a linked authority. Unlink the authority first. This authority is linked to ${link.code}::${link.type}.`);
  }
  if (!state.permission(account, permission)) {
    fail('permission_query_exception', `permission '${JSON.stringify({ actor: account, permission })}' does not exist`);
  }
  const children = [...state.account(account).permissions.values()].some((p) => p.parent === permission);
  if (children) fail('action_validate_exception', 'Cannot remove a permission which has children. Remove the children first.');
  state.removePermission(account, permission);
}

function linkauth(ctx, data) {
  const { state } = ctx;
  const { account, code, type, requirement } = data;
  if (requirement === '') fail('action_validate_exception', 'Required permission cannot be empty');
  ctx.requireAuth(account);
  if (!state.account(account)) fail('account_query_exception', `Failed to retrieve account: ${account}`);
  if (!state.account(code)) fail('account_query_exception', `Failed to retrieve code for account: ${code}`);
  if (requirement !== 'eosio.any' && !state.permission(account, requirement)) {
    fail('permission_query_exception', `Failed to retrieve permission: ${requirement}`);
  }
  const link = state.link(account, code, type);
  if (link && link.requirement === requirement) {
    fail('action_validate_exception', 'Attempting to update required authority, but new requirement is same as old');
  }
  state.setLink(account, code, type, requirement);
}

function unlinkauth(ctx, data) {
  const { state } = ctx;
  ctx.requireAuth(data.account);
  if (!state.link(data.account, data.code, data.type)) {
    fail('action_validate_exception', 'Attempting to unlink authority, but no link found');
  }
  state.setLink(data.account, data.code, data.type, null);
}

module.exports = {
  newaccount, updateauth, deleteauth, linkauth, unlinkauth, checkAuthority,
};
