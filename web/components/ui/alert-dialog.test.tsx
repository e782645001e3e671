// @vitest-environment jsdom
import { cleanup, fireEvent, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { AlertDialog, type AlertDialogAction } from './alert-dialog';
import { renderThemed } from './test-utils';

afterEach(cleanup);

const action = (id: string, extra: Partial<AlertDialogAction> = {}): AlertDialogAction => ({
  id,
  label: id,
  ...extra,
});

describe('AlertDialog', () => {
  it.each([
    [[action('a'), action('b')], 'horizontal', 'horizontal'],
    [[action('a'), action('b'), action('c')], 'horizontal', 'vertical'],
    [[action('a')], 'vertical', 'vertical'],
  ] as const)('lays out %# as %s → %s', (actions, layout, expected) => {
    renderThemed(
      <AlertDialog open title="T" actions={actions} layout={layout} onDismiss={() => {}} />,
    );
    expect(screen.getByRole('alertdialog').dataset.layout).toBe(expected);
  });

  it('runs an action and then dismisses, unless the action stays open', async () => {
    const onDismiss = vi.fn();
    const run = vi.fn();
    renderThemed(
      <AlertDialog
        open
        title="Delete?"
        actions={[
          action('stay', { stayOpen: true, onPress: run }),
          action('delete', { role: 'destructive', onPress: run }),
        ]}
        onDismiss={onDismiss}
      />,
    );
    expect(screen.getByRole('button', { name: 'delete' }).dataset.variant).toBe('destructive');
    fireEvent.click(screen.getByRole('button', { name: 'stay' }));
    await waitFor(() => expect(run).toHaveBeenCalledTimes(1));
    expect(onDismiss).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole('button', { name: 'delete' }));
    await waitFor(() => expect(onDismiss).toHaveBeenCalledTimes(1));
    expect(run).toHaveBeenCalledTimes(2);
  });

  it.each([
    ['rejects', false, () => Promise.reject(new Error('network down'))],
    ['rejects while asking to stay open', true, () => Promise.reject(new Error('network down'))],
    [
      'throws',
      false,
      () => {
        throw new Error('network down');
      },
    ],
  ] as const)('closes and reports the error when the action %s', async (_, stayOpen, onPress) => {
    const onDismiss = vi.fn();
    const consoleError = vi.spyOn(console, 'error').mockImplementation(() => {});
    renderThemed(
      <AlertDialog
        open
        title="Delete?"
        actions={[action('delete', { role: 'destructive', stayOpen, onPress })]}
        onDismiss={onDismiss}
      />,
    );
    fireEvent.click(screen.getByRole('button', { name: 'delete' }));
    await waitFor(() => expect(onDismiss).toHaveBeenCalledTimes(1));
    expect(consoleError).toHaveBeenCalledWith(
      '[AlertDialog] action "delete" failed:',
      new Error('network down'),
    );
    consoleError.mockRestore();
  });

  it('dismisses when the backdrop is pressed', () => {
    const onDismiss = vi.fn();
    renderThemed(<AlertDialog open title="T" actions={[]} onDismiss={onDismiss} />);
    fireEvent.click(document.querySelector('[data-dialog-backdrop]') as Element);
    expect(onDismiss).toHaveBeenCalledTimes(1);
  });
});
