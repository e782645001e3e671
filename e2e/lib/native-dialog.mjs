// Answers the shell's native dialogs from a test, through the X display like a person at the
// keyboard: Return for a question's default answer (yes), Escape for no; a path typed into the file
// chooser's location field.
import { execFile } from 'node:child_process';
import { fileURLToPath } from 'node:url';

const scriptPath = (name) => fileURLToPath(new URL(`./${name}`, import.meta.url));

function runScript(name, args, what) {
  return new Promise((resolve, reject) => {
    // -B: the scripts share a module, whose compiled form is not left in the checkout.
    execFile('/usr/bin/python3', ['-B', scriptPath(name), ...args], (error, _out, stderr) =>
      error ? reject(new Error(`${what} failed: ${stderr || error.message}`)) : resolve(),
    );
  });
}

/** Waits for the dialog titled `title` and answers it; rejects when none appears in time. */
export function answerDialog(title, answer, { timeoutSeconds = 15 } = {}) {
  return runScript('answer-dialog.py', [title, answer, String(timeoutSeconds)], `answering "${title}"`);
}

/**
 * Waits for the file chooser titled `title` and picks `path` in it (Ctrl+L, the path, Return);
 * rejects when none appears in time.
 */
export function pickInFileChooser(title, path, { timeoutSeconds = 15 } = {}) {
  return runScript('pick-file.py', [title, path, String(timeoutSeconds)], `picking ${path} in "${title}"`);
}

/**
 * Waits for the save dialog titled `title` and saves under `path` in it (the suggested name
 * replaced by the path, Return); rejects when none appears in time.
 */
export function saveInFileChooser(title, path, { timeoutSeconds = 15 } = {}) {
  return runScript('save-file.py', [title, path, String(timeoutSeconds)], `saving ${path} in "${title}"`);
}
