// The program's loading: biorhythm.wasm fetched and compiled while
// biorhythm.js loads, and a missing or broken file told as such, not as a
// program that stopped.

// What went wrong in words, not the compiler's: the server's answer, no
// answer at all, or a file that is not a whole program.
function loadFailureReason(error) {
  if (error instanceof WebAssembly.CompileError) {
    return 'the file is damaged or incomplete';
  }
  if (error instanceof WebAssembly.LinkError) {
    return 'the file is not the one this page was built with';
  }
  if (error instanceof TypeError) {
    return 'the network did not answer';
  }
  return String(error && error.message || error);
}

// Starts the program: `page` is what the module calls, `failedToLoad` is
// given a reason the program's files did not load, `stopped` what stopped
// the program once it ran.
export function loadProgram(page, failedToLoad, stopped) {
  const loadFailure = (error) => failedToLoad(loadFailureReason(error));
  // The program's code is fetched and compiled as it arrives, while
  // biorhythm.js loads (index.html asked for it first of all).
  const response = window.programResponse || fetch('biorhythm.wasm', { credentials: 'same-origin' });
  const compiledProgram = response.then((response) => {
    if (!response.ok) {
      throw new Error('the server answered ' + response.status + ' ' + response.statusText);
    }
    const type = response.headers.get('Content-Type') || '';
    if (WebAssembly.compileStreaming && type.startsWith('application/wasm')) {
      return WebAssembly.compileStreaming(response);
    }
    return response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
  });
  // Told once the module asks for it.
  compiledProgram.catch(() => {});

  function instantiateWasm(imports, done) {
    compiledProgram
      .then((module) => WebAssembly.instantiate(module, imports).then((instance) => done(instance, module)))
      .then(null, loadFailure);
    return {};
  }

  const script = document.createElement('script');
  script.src = 'biorhythm.js';
  script.onerror = () => loadFailure(new Error('biorhythm.js did not load'));
  script.onload = () => {
    // The factory returns a thenable module; awaiting it would wait for
    // a main() that never ends.
    window.createBiorhythm({
      page,
      instantiateWasm,
      onAbort: stopped,
      preRun: [(module) => { page.module = module; }],
    }).then(null, stopped);
  };
  document.head.appendChild(script);
}
