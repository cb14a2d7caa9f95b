'use strict';
// Command-line options. Throws an Error whose message is meant for the user.
const { Asset, PublicKey } = require('@wharfkit/antelope');
const { ContractAbi } = require('./ContractAbi');
const { isValidName } = require('./names');
const { parseFault } = require('./faults');
const { DEFAULT_PROFILE, profileNamed } = require('./profiles');
const { LIE_MODES } = require('./lies');

const DEFAULT_GENESIS_KEY = 'EOS6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5GDW5CV';
const BUILT_IN_CONTRACTS = new Set(['eosio', 'eosio.token', 'devtest', 'eosio.msig']);

const USAGE = `usage: node devnode.js [--host 127.0.0.1] [--port 8888] [--genesis-key EOS...]
                       [--block-ms 500] [--abi ACCOUNT=FILE ...] [--fault MODE[:PATH] ...]
                       [--profile today|2018] [--chain-id HEX] [--history-port PORT] [--lie MODE]
                       [--core-symbol [PRECISION,]CODE] [--no-transaction-status]
fault modes: empty, html, truncate, garbage, huge, slow:MS, hang, reset, drop
lie modes: ${[...LIE_MODES].join(', ')}`;

function integer(text, name, min, max) {
  if (!/^[0-9]+$/.test(text) || Number(text) < min || Number(text) > max) {
    throw new Error(`${name} must be a whole number from ${min} to ${max}: ${text}`);
  }
  return Number(text);
}

function genesisKey(text) {
  try {
    return PublicKey.from(text);
  } catch {
    throw new Error(`--genesis-key is not a public key: ${text}`);
  }
}

function abiOption(text) {
  const at = text.indexOf('=');
  const account = at > 0 ? text.slice(0, at) : '';
  if (!isValidName(account) || account === '') throw new Error(`--abi needs ACCOUNT=FILE with a valid account name: ${text}`);
  if (BUILT_IN_CONTRACTS.has(account)) throw new Error(`the ABI of ${account} is built in`);
  try {
    return { account, abi: ContractAbi.load(text.slice(at + 1)) };
  } catch (error) {
    throw new Error(`cannot read the ABI in ${text.slice(at + 1)}: ${error.message}`);
  }
}

function chainId(text) {
  if (!/^[0-9a-fA-F]{64}$/.test(text)) throw new Error(`--chain-id needs 64 hexadecimal digits: ${text}`);
  return text;
}

// "EOS" (precision 4) or "8,WAX". The precision stops at 8 so that the
// genesis supply of ten billion tokens fits a token amount.
function coreSymbol(text) {
  const match = /^(?:([0-9]),)?([A-Z]{1,7})$/.exec(text);
  if (!match || Number(match[1] || 4) > 8) {
    throw new Error(`--core-symbol needs CODE or PRECISION,CODE: 1 to 7 letters A-Z, precision 0 to 8: ${text}`);
  }
  return Asset.Symbol.from(`${match[1] || 4},${match[2]}`);
}

function lie(text, options) {
  if (options.lie !== null) throw new Error('--lie takes one mode at a time');
  if (!LIE_MODES.has(text)) throw new Error(`unknown lie mode '${text}'`);
  return text;
}

function parseOptions(argv) {
  const options = {
    host: '127.0.0.1',
    port: 8888,
    genesisKey: genesisKey(DEFAULT_GENESIS_KEY),
    blockMs: 500,
    abis: [],
    faults: [],
    help: false,
    historyPort: null,
    lie: null,
    coreSymbol: coreSymbol('SYS'),
  };
  let profileName = DEFAULT_PROFILE;
  let chainIdHex;
  let transactionStatus = true;
  const args = [...argv];
  while (args.length) {
    let arg = args.shift();
    let value;
    const eq = arg.indexOf('=');
    if (arg.startsWith('--') && eq > 0) {
      value = arg.slice(eq + 1);
      arg = arg.slice(0, eq);
    }
    const next = () => {
      if (value !== undefined) return value;
      if (!args.length) throw new Error(`${arg} needs a value`);
      return args.shift();
    };
    switch (arg) {
      case '--host': options.host = next(); break;
      case '--port': options.port = integer(next(), '--port', 0, 65535); break;
      case '--genesis-key': options.genesisKey = genesisKey(next()); break;
      case '--block-ms': options.blockMs = integer(next(), '--block-ms', 1, 3600000); break;
      case '--abi': options.abis.push(abiOption(next())); break;
      case '--fault': options.faults.push(parseFault(next())); break;
      case '--profile': profileName = next(); break;
      case '--chain-id': chainIdHex = chainId(next()); break;
      case '--history-port': options.historyPort = integer(next(), '--history-port', 0, 65535); break;
      case '--lie': options.lie = lie(next(), options); break;
      case '--core-symbol': options.coreSymbol = coreSymbol(next()); break;
      case '--no-transaction-status': transactionStatus = false; break;
      case '--help': case '-h': options.help = true; break;
      default: throw new Error(`unknown option ${arg}`);
    }
  }
  options.profile = profileNamed(profileName, chainIdHex, { transactionStatus });
  return options;
}

module.exports = { parseOptions, USAGE };
