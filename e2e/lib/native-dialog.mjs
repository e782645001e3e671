// Answers the shell's native question dialogs from a test, through the X display like a person
// at the keyboard: Return for the default answer (yes), Escape for no.
import { execFile } from 'node:child_process';
import { fileURLToPath } from 'node:url';

const script = fileURLToPath(new URL('./answer-dialog.py', import.meta.url));

/** Waits for the dialog titled `title` and answers it; rejects when none appears in time. */
export function answerDialog(title, answer, { timeoutSeconds = 15 } = {}) {
  return new Promise((resolve, reject) => {
    execFile('/usr/bin/python3', [script, title, answer, String(timeoutSeconds)], (error, _out, stderr) =>
      error ? reject(new Error(`answering "${title}" failed: ${stderr || error.message}`)) : resolve(),
    );
  });
}
