// The run in the page's workers (run_worker.js), each with an instance of the core of its
// own; they share no memory, since a static page cannot count on cross-origin isolation.
// On one core the run worker runs the whole run. Where there are more, the run worker
// starts the run (fields, frame), a worker for each job group traces its group, and the
// run worker finishes the run with their traces, in the models' order: a fault hides every
// later curve, exactly as in one loop.
import { kJobGroupCount } from './shell_constants.js';

// A worker asked one thing at a time. A failure (its files do not load, its core gives up)
// answers what it was asked, or goes to onIdleFailure where it was asked nothing.
class CoreWorker {
  constructor(separators, onProgress, onIdleFailure) {
    this.answer = null;
    this.ended = false;
    this.onIdleFailure = onIdleFailure;
    this.worker = new Worker(new URL('run_worker.js', import.meta.url), { type: 'module' });
    this.worker.addEventListener('message', ({ data }) => {
      if (this.ended) return;
      if (data.type === 'progress') onProgress(data.done, data.total);
      else if (data.type === 'failure') this.failed(data.message);
      else if (this.answer) this.settle(data);
    });
    this.worker.addEventListener('error', (event) => {
      event.preventDefault();
      this.failed(event.message || 'The run could not be started');
    });
    this.worker.postMessage({ type: 'separators', ...separators });
  }

  get busy() {
    return this.answer !== null;
  }

  ask(message, transfer = []) {
    return new Promise((resolve) => {
      this.answer = resolve;
      this.worker.postMessage(message, transfer);
    });
  }

  terminate() {
    this.ended = true;
    this.answer = null;
    this.worker.terminate();
  }

  failed(message) {
    if (this.ended) return;
    if (this.answer) this.settle({ type: 'failure', message });
    else this.onIdleFailure(message);
  }

  settle(data) {
    const answer = this.answer;
    this.answer = null;
    answer(data);
  }
}

// A failure ends the run with its message as the run's error; nothing is shown anew.
function asOutcome(answer) {
  return answer.type === 'failure'
    ? { fault: answer.message, captions: {}, picture: null, values: null } : answer;
}

// The runner: run(fields) resolves with the run's outcome (fault, captions,
// picture); onProgress(share) is told the share of N done, onFailure a failure outside a
// run; end() stops every worker.
export function createRunner({ separators, onProgress, onFailure }) {
  const runWorker = new CoreWorker(separators, (done, total) => onProgress(done / total),
                                   onFailure);
  if (!((navigator.hardwareConcurrency ?? 1) >= 2)) {
    return {
      run: async (fields) => asOutcome(await runWorker.ask({ type: 'run', fields })),
      end: () => runWorker.terminate(),
    };
  }

  // The bar shows the slowest group; a group that is done counts as all of N.
  const shares = new Array(kJobGroupCount).fill(0);
  let shown = 0;
  // The run worker tells any failure outside a run; a group's comes again with its next run.
  const groupWorker = (group) => new CoreWorker(separators, (done, total) => {
    shares[group] = done / total;
    const slowest = Math.min(...shares);
    if (slowest > shown) {
      shown = slowest;
      onProgress(slowest);
    }
  }, () => {});
  const groups = Array.from({ length: kJobGroupCount }, (_, group) => groupWorker(group));

  // Busy group workers from `first` on are stopped and replaced by fresh ones.
  function replaceBusy(first) {
    for (let group = first; group < kJobGroupCount; ++group) {
      if (!groups[group].busy) continue;
      groups[group].terminate();
      groups[group] = groupWorker(group);
    }
  }

  // Every group traced, each group's traces handed to the run worker as they come, one at a
  // time, until its core says they decide the run (every group's up to the first that
  // faulted, or all). Resolves with the run worker's last answer once nothing is asked of
  // it any more. The groups after a fault are moot, so their workers are stopped at once
  // rather than waited for.
  function traceGroups(fields) {
    return new Promise((resolve) => {
      let decided = false;
      let taking = Promise.resolve();
      const decide = (answer) => {
        if (decided) return;
        decided = true;
        replaceBusy(0);
        taking.then(() => resolve(answer));
      };
      groups.forEach((worker, group) => {
        worker.ask({ type: 'trace', fields, group }).then((answer) => {
          if (decided) return;
          if (answer.type === 'failure') {
            decide(answer);
            return;
          }
          shares[group] = 1;
          if (answer.faulted) replaceBusy(group + 1);
          taking = taking.then(async () => {
            if (decided) return;
            const taken = await runWorker.ask({ type: 'take', group, bytes: answer.bytes },
                                              [answer.bytes]);
            if (taken.type !== 'taken' || taken.complete) decide(taken);
          });
        });
      });
    });
  }

  async function run(fields) {
    shares.fill(0);
    shown = 0;
    const started = await runWorker.ask({ type: 'start', fields });
    if (started.type !== 'started') return asOutcome(started);  // a field did not convert
    const traced = await traceGroups(fields);
    if (traced.type !== 'taken') return asOutcome(traced);  // a failure, or traces refused
    return asOutcome(await runWorker.ask({ type: 'finish' }));
  }

  function end() {
    runWorker.terminate();
    for (const worker of groups) worker.terminate();
  }

  return { run, end };
}
