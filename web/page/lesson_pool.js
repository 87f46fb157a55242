// The workers of one figure: each an instance of the run worker (run_worker.js) with a core
// of its own, two where the browser has two cores. A new request ends one still running:
// its workers are stopped at once and fresh ones take the new request.
class LessonWorker {
  constructor(separators) {
    this.pending = null;
    this.onProgress = null;
    this.worker = new Worker(new URL('run_worker.js', import.meta.url), { type: 'module' });
    this.worker.addEventListener('message', ({ data }) => {
      if (data.type === 'lessonProgress') this.onProgress?.(data.done, data.total);
      else if (data.type === 'lesson' || data.type === 'failure') this.settle(data);
    });
    this.worker.addEventListener('error', (event) => {
      event.preventDefault();
      this.settle({ type: 'failure', message: event.message || 'The core could not be loaded' });
    });
    this.worker.postMessage({ type: 'separators', ...separators });
  }

  ask(message, onProgress) {
    return new Promise((resolve) => {
      this.pending = resolve;
      this.onProgress = onProgress;
      this.worker.postMessage(message);
    });
  }

  settle(data) {
    const resolve = this.pending;
    this.pending = null;
    resolve?.(data);
  }

  // Stopped: what it was asked is answered with null.
  terminate() {
    this.worker.terminate();
    this.settle(null);
  }
}

export function createLessonPool({ separators, workers: wanted }) {
  const size = Math.max(1, Math.min(wanted, (navigator.hardwareConcurrency ?? 1) >= 2 ? 2 : 1));
  let workers = [];
  let running = false;

  // One request for each of the messages (at most size), each on a worker of its own;
  // resolves with their answers, or with null where a later request ended this one.
  // onProgress(share) hears the parts' progress together.
  let last = Promise.resolve(null);
  let parts = 0;
  async function run(messages, onProgress = () => {}) {
    last = compute(messages, onProgress);
    return last;
  }

  async function compute(messages, onProgress) {
    if (running) {
      for (const worker of workers) worker.terminate();
      workers = [];
    }
    while (workers.length < size) workers.push(new LessonWorker(separators));
    running = true;
    const done = messages.map(() => 0);
    const total = messages.map(() => 1);
    const answers = await Promise.all(messages.map((message, i) => workers[i].ask(
      message, (d, t) => {
        done[i] = d;
        total[i] = t;
        onProgress(done.reduce((a, b) => a + b) / total.reduce((a, b) => a + b));
      })));
    if (answers.some((answer) => answer === null)) return null;
    running = false;
    parts = messages.length;
    return answers;
  }

  // The CSV of the last computation, written by each worker that took a part of it, once
  // it is over; null where a later request ended it.
  async function csv() {
    if ((await last) === null || parts === 0) return null;
    const answers = await Promise.all(workers.slice(0, parts).map(
      (worker) => worker.ask({ type: 'lessonCsv' }, () => {})));
    return answers.some((answer) => answer === null || answer.type !== 'lesson') ? null : answers;
  }

  return { run, csv, size };
}
