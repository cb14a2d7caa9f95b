'use strict';
// RAM, NET and CPU of the accounts on a chain with the system contract.
// Accounts made at genesis have none of it recorded and are unlimited, as
// the system accounts of a fresh chain are. RAM usage is what a real node
// bills for an account and its permissions: 2,048 bytes for the account and
// 431 bytes for each permission plus the packed bytes of its authority, so
// one key for owner and one for active comes to 2,996 bytes.
const { fail } = require('../errors');

const ACCOUNT_BYTES = 2048;
const PERMISSION_BYTES = 431;
const KEY_WEIGHT_BYTES = 36;
const LEVEL_WEIGHT_BYTES = 18;
const WAIT_WEIGHT_BYTES = 6;
const RAM_GIFT_BYTES = 1400;
const LINK_BYTES = 136;
// A node bills ten bytes of RAM for each byte of contract code.
const CODE_RAM_MULTIPLIER = 10;

function varuintSize(n) {
  let size = 1;
  for (let v = n; v >= 0x80; v = Math.floor(v / 0x80)) size += 1;
  return size;
}

function authorityBytes(auth) {
  return 4 + varuintSize(auth.keys.length) + auth.keys.length * KEY_WEIGHT_BYTES
    + varuintSize(auth.accounts.length) + auth.accounts.length * LEVEL_WEIGHT_BYTES
    + varuintSize(auth.waits.length) + auth.waits.length * WAIT_WEIGHT_BYTES;
}

// Also each permission link, the code and ABI set and the table rows the
// account pays for.
function ramUsage(state, account) {
  let bytes = ACCOUNT_BYTES;
  for (const perm of account.permissions.values()) bytes += PERMISSION_BYTES + authorityBytes(perm.auth);
  bytes += state.linksOf(account.name).length * LINK_BYTES;
  const code = state.codeOf(account.name);
  bytes += code.codeBytes * CODE_RAM_MULTIPLIER + code.abiBytes;
  return bytes + state.rowBytesPaidBy(account.name);
}

function freshResources() {
  return { ramBytes: RAM_GIFT_BYTES, netUnits: 0n, cpuUnits: 0n, selfNetUnits: 0n, selfCpuUnits: 0n };
}

// -1 where the account is unlimited.
function ramQuota(account) {
  return account.resources ? account.resources.ramBytes : -1;
}

// Every account whose usage changed must fit its quota once all actions of
// the transaction have run, so RAM bought after newaccount still counts.
function checkRam(state, names) {
  for (const name of names) {
    const account = state.account(name);
    if (!account || !account.resources) continue;
    const usage = ramUsage(state, account);
    const quota = ramQuota(account);
    if (usage > quota) fail('ram_usage_exceeded', `account ${name} has insufficient ram; needs ${usage} bytes has ${quota} bytes`);
  }
}

function totalWeight(state, member) {
  let total = 0n;
  for (const account of state.accounts.values()) if (account.resources) total += account.resources[member];
  return total.toString();
}

module.exports = {
  ramUsage, ramQuota, freshResources, checkRam, totalWeight, RAM_GIFT_BYTES, CODE_RAM_MULTIPLIER,
};
