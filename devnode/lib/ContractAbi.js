'use strict';
// One contract's ABI: action arguments from JSON to bytes and back, and
// table rows. The library does the encoding; this class first holds the JSON
// to what a node accepts, because the library quietly turns a malformed name
// into another name and a number into a boolean.
const fs = require('fs');
const { ABI, ABIDecoder, Bytes, Serializer } = require('@wharfkit/antelope');
const { isValidName } = require('./names');

const INTEGER_TYPES = new Set([
  'int8', 'int16', 'int32', 'int64', 'uint8', 'uint16', 'uint32', 'uint64', 'varint32', 'varuint32',
]);
const INTEGER_TEXT = /^-?[0-9]+$/;

class ContractAbi {
  constructor(json) {
    this.json = json;
    this.abi = ABI.from(json);
  }

  static load(file) {
    return new ContractAbi(JSON.parse(fs.readFileSync(file, 'utf8')));
  }

  actionType(action) {
    return this.abi.getActionType(action) || null;
  }

  // The type an action returns (ABI 1.2 action_results), or null.
  actionResultType(action) {
    const found = this.abi.action_results.find((r) => r.name.toString() === action);
    return found ? found.result_type : null;
  }

  actionFields(action) {
    const struct = this.abi.getStruct(this.actionType(action));
    return struct ? struct.fields.map(({ name, type }) => ({ name, type })) : [];
  }

  tableType(table) {
    const found = this.abi.tables.find((t) => t.name.toString() === table);
    return found ? found.type : null;
  }

  // Throws a plain Error naming the path of the first value that does not fit.
  encode(type, value) {
    const prepared = prepare(value, this.abi.resolveType(type), type);
    return Serializer.encode({ object: prepared, abi: this.abi, type });
  }

  // Reads exactly the given bytes as the type, or throws.
  decode(type, bytes) {
    const decoder = new ABIDecoder(Bytes.from(bytes).array);
    const value = Serializer.decode({ data: decoder, abi: this.abi, type });
    if (decoder.canRead()) throw new Error(`${decoder.array.byteLength - decoder.getPosition()} bytes left over`);
    return Serializer.objectify(value);
  }

  // The account names held by a value of the type, for the history index.
  namesIn(type, value) {
    const names = [];
    collectNames(value, this.abi.resolveType(type), names);
    return names;
  }
}

function prepare(value, type, path) {
  if (value === undefined || value === null) {
    if (type.isOptional || type.isExtension) return null;
    throw new Error(`missing value for ${path} (${type.typeName})`);
  }
  if (type.isArray) {
    if (!Array.isArray(value)) throw new Error(`${path} must be an array`);
    return value.map((item, i) => prepareOne(item, type, `${path}[${i}]`));
  }
  return prepareOne(value, type, path);
}

function prepareOne(value, type, path) {
  if (value === undefined || value === null) throw new Error(`missing value for ${path} (${type.name})`);
  if (type.ref) return prepare(value, type.ref, path);
  if (type.fields) return prepareStruct(value, type, path);
  if (type.name === 'name') return prepareName(value, path);
  if (type.name === 'bool') return prepareBool(value, path);
  if (INTEGER_TYPES.has(type.name)) return prepareInteger(value, path);
  return value;
}

function prepareStruct(value, type, path) {
  const fields = type.allFields;
  if (Array.isArray(value)) {
    if (value.length !== fields.length) {
      throw new Error(`${path} has ${value.length} values where ${fields.length} are expected`);
    }
    value = Object.fromEntries(fields.map((f, i) => [f.name, value[i]]));
  }
  if (typeof value !== 'object') throw new Error(`${path} must be an object`);
  const out = {};
  for (const field of fields) out[field.name] = prepare(value[field.name], field.type, `${path}.${field.name}`);
  return out;
}

function prepareName(value, path) {
  if (!isValidName(value)) throw new Error(`${path}: '${value}' is not a valid account name`);
  return value;
}

function prepareBool(value, path) {
  if (value === true || value === 1 || value === 'true') return true;
  if (value === false || value === 0 || value === 'false') return false;
  throw new Error(`${path} must be true or false`);
}

function prepareInteger(value, path) {
  if (typeof value === 'number' ? Number.isInteger(value) : typeof value === 'string' && INTEGER_TEXT.test(value)) {
    return value;
  }
  throw new Error(`${path} must be an integer`);
}

function collectNames(value, type, names) {
  if (value === undefined || value === null) return;
  if (type.isArray) {
    if (Array.isArray(value)) value.forEach((item) => collectOne(item, type, names));
    return;
  }
  collectOne(value, type, names);
}

function collectOne(value, type, names) {
  if (type.ref) collectNames(value, type.ref, names);
  else if (type.fields) type.allFields.forEach((f) => collectNames(value[f.name], f.type, names));
  else if (type.name === 'name') names.push(String(value));
}

module.exports = { ContractAbi };
