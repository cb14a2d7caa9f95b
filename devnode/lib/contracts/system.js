'use strict';
// The system contract's account actions: newaccount and updateauth.
const authority = require('../authority');
const { fail } = require('../errors');

function checkAuthority(state, auth, what) {
  if (!authority.isValid(auth)) fail('action_validate_exception', `Invalid ${what} authority`);
  for (const { permission } of auth.accounts) {
    if (!state.account(permission.actor)) {
      fail('action_validate_exception', `account '${permission.actor}' does not exist`);
    }
    const builtIn = permission.permission === 'owner' || permission.permission === 'active';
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

// The permission itself and each of its parents up to owner.
function lineage(state, account, permission, parent) {
  const chain = [permission];
  let next = parent;
  while (next) {
    chain.push(next);
    const p = state.permission(account, next);
    next = p ? p.parent : '';
  }
  return chain;
}

function updateauth(ctx, data) {
  const { state } = ctx;
  const { account, permission, parent } = data;
  ctx.requireAuth(account);
  if (!state.account(account)) fail('action_validate_exception', `account '${account}' does not exist`);
  if (permission === '') fail('action_validate_exception', 'Cannot create permission with empty name');
  if (permission.startsWith('eosio.')) fail('action_validate_exception', "Permission names that start with 'eosio.' are reserved");
  if (permission === 'owner' && parent !== '') fail('action_validate_exception', "Cannot change owner authority's parent");
  if (permission !== 'owner' && parent === '') fail('action_validate_exception', 'Only owner permission can have empty parent');
  if (parent && !state.permission(account, parent)) {
    fail('permission_query_exception', `permission '${parent}' of account '${account}' does not exist`);
  }
  const existing = state.permission(account, permission);
  if (existing && existing.parent !== parent) {
    fail('action_validate_exception', 'Changing parent authority is not currently supported');
  }
  const allowed = lineage(state, account, permission, parent);
  const declared = ctx.action.authorization.filter((l) => l.actor === account).map((l) => l.permission);
  if (!declared.some((p) => allowed.includes(p))) {
    const minimum = existing ? permission : parent;
    fail('irrelevant_auth_exception', `updateauth action declares irrelevant authority; minimum authority is ${account}@${minimum}`);
  }
  const auth = authority.fromAbi(data.auth);
  checkAuthority(state, auth, 'updated');
  state.setPermission(account, permission, { parent, auth });
}

module.exports = { newaccount, updateauth };
