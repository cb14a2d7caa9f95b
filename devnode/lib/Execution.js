'use strict';
// One transaction's run: every action, the inline actions they send, and a
// trace of each as today's nodes keep it. The actions of the transaction
// take the first ordinals; an inline action takes the next free one when
// it is sent and runs right after the action that sent it, so ordinals and
// the order of execution (global sequence) differ as on a real chain.
const { Action, Checksum256, Serializer } = require('@wharfkit/antelope');
const { fail, NodeError } = require('./errors');

const BASE_CPU_US = 100;
const ACTION_CPU_US = 20;

function actDigest(act) {
  const action = Action.from({ account: act.account, name: act.name, authorization: act.authorization, data: act.hex_data });
  return Checksum256.hash(Serializer.encode({ object: action })).hexString;
}

class Execution {
  // node: the DevNode; timeMs: the time of the block the run lands in.
  constructor(node, timeMs) {
    this.node = node;
    this.timeMs = timeMs;
    this.touched = new Set();
    this.traces = [];
  }

  // act: { account, name, authorization, hex_data }; data: the decoded
  // arguments when the sender has them, else null (read from hex_data).
  schedule(act, data, creator) {
    const trace = {
      ordinal: this.traces.length + 1, creator, act, data, names: [], console: '', returnHex: '', returnType: null, receipt: null,
    };
    this.traces.push(trace);
    return trace;
  }

  // Runs the transaction's actions, all of them or none (the caller's
  // state transaction undoes a refusal), and returns the traces.
  runAll(actions) {
    const roots = actions.map((a) => this.schedule(a, null, 0));
    for (const trace of roots) this.run(trace);
    return this.traces;
  }

  // Runs one action given by its decoded arguments, as the chain's start does.
  runDecoded(act, data) {
    const trace = this.schedule({ ...act, hex_data: this.encode(act, data) }, data, 0);
    this.run(trace);
    return trace;
  }

  // Decodes the arguments through the contract's ABI, runs the action and
  // then the inline actions it sent. An account without a contract runs
  // nothing, as on a chain where no code is set.
  run(trace) {
    const { state } = this.node;
    const { act } = trace;
    if (!state.account(act.account)) fail('action_validate_exception', `action's code account '${act.account}' does not exist`);
    const contract = this.node.contract(act.account);
    const sent = [];
    if (contract && contract.abi) {
      const type = contract.abi.actionType(act.name);
      if (!type) fail('action_validate_exception', `Unknown action ${act.name} in contract ${act.account}`);
      if (trace.data === null) {
        try {
          trace.data = contract.abi.decode(type, act.hex_data);
        } catch (error) {
          fail('unpack_exception', `Unable to unpack the data of action ${act.account}::${act.name}: ${error.message}`);
        }
      }
      trace.names = contract.abi.namesIn(type, trace.data);
      trace.returnType = contract.abi.actionResultType(act.name);
      const handler = contract.actions[act.name];
      if (handler) this.callHandler(handler, trace, contract, sent);
    }
    trace.receipt = this.receipt(act);
    for (const inner of sent) this.run(inner);
  }

  // A refusal carries what the action printed before it, as a node's does.
  callHandler(handler, trace, contract, sent) {
    try {
      handler(this.context(trace, contract, sent), trace.data);
    } catch (error) {
      if (error instanceof NodeError && trace.console !== '') error.details.push(`pending console output: ${trace.console}`);
      throw error;
    }
  }

  context(trace, contract, sent) {
    const { act } = trace;
    return {
      state: this.node.state,
      abi: contract.abi,
      coreSymbol: this.node.coreSymbol,
      node: this.node,
      action: act,
      timeMs: this.timeMs,
      requireAuth(name) {
        if (!act.authorization.some((level) => level.actor === name)) fail('missing_auth_exception', `missing authority of ${name}`);
      },
      requireLevel(level) {
        if (!act.authorization.some((l) => l.actor === level.actor && l.permission === level.permission)) {
          fail('missing_auth_exception', `missing authority of ${level.actor}/${level.permission}`);
        }
      },
      // Sends an inline action, given by its decoded arguments (data) or
      // its packed bytes (act.hex_data with data null).
      inline: (inner, data = null) => {
        const hex = data === null ? inner.hex_data : this.encode(inner, data);
        const authorization = inner.authorization.map((l) => ({ actor: String(l.actor), permission: String(l.permission) }));
        sent.push(this.schedule({ account: inner.account, name: inner.name, authorization, hex_data: hex }, data, trace.ordinal));
      },
      touchRam: (name) => this.touched.add(name),
      print: (text) => { trace.console += text; },
      returnValue: (value) => {
        if (!trace.returnType) throw new Error(`${act.account}::${act.name} has no action result type`);
        trace.returnHex = contract.abi.encode(trace.returnType, value).hexString;
      },
    };
  }

  encode(inner, data) {
    const contract = this.node.contract(inner.account);
    const type = contract && contract.abi && contract.abi.actionType(inner.name);
    if (!type) fail('action_validate_exception', `Unknown action ${inner.name} in contract ${inner.account}`);
    return contract.abi.encode(type, data).hexString;
  }

  receipt(act) {
    const { state } = this.node;
    const code = state.codeOf(act.account);
    return {
      receiver: act.account,
      act_digest: actDigest(act),
      global_sequence: state.nextSequence('global', ''),
      recv_sequence: state.nextSequence('recv', act.account),
      auth_sequence: act.authorization.map((l) => [l.actor, state.nextSequence('auth', l.actor)]),
      code_sequence: code.codeSequence,
      abi_sequence: code.abiSequence,
    };
  }

  cpuUsageUs() {
    return BASE_CPU_US + ACTION_CPU_US * this.traces.length;
  }
}

module.exports = { Execution, ACTION_CPU_US };
