// @vitest-environment jsdom
// Keyboard use of the kit: modals hold and give back the focus, menus move with the arrow keys,
// a row's menu opens with Shift+F10, and every row or menu is one stop with nothing pressable
// inside anything pressable.
import { act, cleanup, fireEvent, screen, waitFor } from '@testing-library/react';
import { useState, type ReactElement } from 'react';
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { AlertDialog } from './alert-dialog';
import { BaseItem } from './base-item';
import { Menu, type MenuEntry } from './menu';
import { Row } from './row';
import { Slider } from './slider';
import { Switch } from './switch';
import { renderThemed } from './test-utils';

afterEach(cleanup);

const TABBABLE =
  'button:not([disabled]), input, textarea, a[href], [tabindex]:not([tabindex="-1"])';
const INTERACTIVE = `${TABBABLE}, [role="button"], [role="link"], [role="menuitem"], [role="menuitemcheckbox"], [role="switch"], [role="slider"]`;

/** Elements the Tab key stops at, and pressable elements with a pressable one inside. */
function focusFacts(root: ParentNode) {
  const stops = [...root.querySelectorAll(TABBABLE)];
  const nested = [...root.querySelectorAll(INTERACTIVE)].filter((element) =>
    element.querySelector(INTERACTIVE),
  );
  return { stops: stops.length, nested: nested.length };
}

function DialogOpener() {
  const [open, setOpen] = useState(false);
  return (
    <>
      <button type="button" onClick={() => setOpen(true)}>
        Open
      </button>
      <AlertDialog
        open={open}
        title="Delete?"
        onDismiss={() => setOpen(false)}
        actions={[
          { id: 'cancel', label: 'Cancel' },
          { id: 'delete', label: 'Delete', role: 'destructive' },
        ]}
      />
    </>
  );
}

const ENTRIES: MenuEntry[] = [
  { id: 'rename', label: 'Rename' },
  { id: 'pin', label: 'Pin' },
  { id: 'delete', label: 'Delete', destructive: true },
];

function MenuOpener({ onSelect }: { onSelect: (id: string) => void }) {
  const [open, setOpen] = useState(false);
  return (
    <Menu
      open={open}
      onOpenChange={setOpen}
      entries={ENTRIES}
      onSelect={onSelect}
      anchor={
        <button type="button" onClick={() => setOpen((value) => !value)}>
          Actions
        </button>
      }
    />
  );
}

const focused = () => document.activeElement;

describe('a modal', () => {
  it('takes the focus to its first control, hides the page behind, and gives the focus back on Escape', async () => {
    renderThemed(<DialogOpener />);
    const opener = screen.getByRole('button', { name: 'Open' });
    opener.focus();
    fireEvent.click(opener);

    const dialog = await screen.findByRole('alertdialog');
    await waitFor(() => expect(focused()).toBe(screen.getByRole('button', { name: 'Cancel' })));
    // The page behind is out of reach while the modal is open.
    expect(opener.closest('[aria-hidden="true"], [inert]')).not.toBeNull();
    expect(dialog.closest('[aria-hidden="true"], [inert]')).toBeNull();

    fireEvent.keyDown(focused() as Element, { key: 'Escape' });
    await waitFor(() => expect(screen.queryByRole('alertdialog')).toBeNull());
    await waitFor(() => expect(focused()).toBe(opener));
  });
});

describe('a menu', () => {
  it('moves with the arrow keys, Home and End, wraps round, and chooses with Enter and Space', async () => {
    const onSelect = vi.fn();
    renderThemed(<MenuOpener onSelect={onSelect} />);
    const anchor = screen.getByRole('button', { name: 'Actions' });
    anchor.focus();
    fireEvent.click(anchor);

    const item = (name: string) => screen.getByRole('menuitem', { name });
    await waitFor(() => expect(focused()).toBe(item('Rename')));
    const press = (key: string) => fireEvent.keyDown(focused() as Element, { key });
    press('ArrowDown');
    expect(focused()).toBe(item('Pin'));
    press('ArrowUp');
    press('ArrowUp');
    expect(focused()).toBe(item('Delete'));
    press('ArrowDown');
    expect(focused()).toBe(item('Rename'));
    press('End');
    expect(focused()).toBe(item('Delete'));
    press('Home');
    press('ArrowDown');
    press('Enter');
    expect(onSelect).toHaveBeenCalledWith('pin');
    await waitFor(() => expect(screen.queryByRole('menu')).toBeNull());
    await waitFor(() => expect(focused()).toBe(anchor));

    fireEvent.click(anchor);
    await waitFor(() => expect(focused()).toBe(item('Rename')));
    press(' ');
    expect(onSelect).toHaveBeenLastCalledWith('rename');
    expect(onSelect).toHaveBeenCalledTimes(2);
  });

  it('closes on Escape without choosing and gives the focus back to its anchor', async () => {
    const onSelect = vi.fn();
    renderThemed(<MenuOpener onSelect={onSelect} />);
    const anchor = screen.getByRole('button', { name: 'Actions' });
    anchor.focus();
    fireEvent.click(anchor);
    await screen.findByRole('menu');

    fireEvent.keyDown(focused() as Element, { key: 'Escape' });
    await waitFor(() => expect(screen.queryByRole('menu')).toBeNull());
    await waitFor(() => expect(focused()).toBe(anchor));
    expect(onSelect).not.toHaveBeenCalled();
  });
});

describe('a menu without focus guards', () => {
  // WebKit knows `inert`; jsdom does not, and without it the menu library forces its guards back.
  // jsdom draws nothing either: every element is given a box, so that it counts as shown.
  const clientRects = HTMLElement.prototype.getClientRects;
  beforeAll(() => {
    HTMLElement.prototype.getClientRects = function getClientRects() {
      return [new DOMRect(0, 0, 10, 10)] as unknown as DOMRectList;
    };
    Object.defineProperty(HTMLElement.prototype, 'inert', {
      configurable: true,
      get(this: HTMLElement) {
        return this.hasAttribute('inert');
      },
      set(this: HTMLElement, value: boolean) {
        this.toggleAttribute('inert', value);
      },
    });
  });
  afterAll(() => {
    HTMLElement.prototype.getClientRects = clientRects;
    Reflect.deleteProperty(HTMLElement.prototype, 'inert');
  });

  // Before the anchor, the anchor with its menu, and after it: where Tab leaves the menu for.
  function Page() {
    return (
      <>
        <button type="button">Before</button>
        <MenuOpener onSelect={() => {}} />
        <button type="button">After</button>
      </>
    );
  }

  async function openMenu() {
    renderThemed(<Page />);
    const anchor = screen.getByRole('button', { name: 'Actions' });
    anchor.focus();
    fireEvent.click(anchor);
    await waitFor(() => expect(focused()).toBe(screen.getByRole('menuitem', { name: 'Rename' })));
    return anchor;
  }

  it('renders nothing focusable beyond its entries (WebKit would announce guards as unnamed buttons)', async () => {
    await openMenu();
    const stops = [
      ...document.querySelectorAll<HTMLElement>('button, [tabindex]:not([tabindex="-1"])'),
    ].filter((element) => !element.closest('[role="menu"]'));
    expect(stops.map((element) => element.textContent)).toEqual(['Before', 'Actions', 'After']);
    expect(document.querySelectorAll('[data-floating-ui-focus-guard]')).toHaveLength(0);
  });

  it('puts its list orientation on the menu itself, where the attribute is allowed', async () => {
    await openMenu();
    const oriented = [...document.querySelectorAll('[aria-orientation]')];
    expect(oriented.map((element) => element.getAttribute('role'))).toEqual(['menu']);
  });

  it.each([
    ['Tab', 'After', {}],
    ['Shift+Tab', 'Actions', { shiftKey: true }],
    ['Escape', 'Actions', {}],
  ] as const)('closes on %s and leaves the focus on "%s"', async (key, target, modifiers) => {
    await openMenu();
    fireEvent.keyDown(screen.getByRole('menuitem', { name: 'Pin' }), {
      key: key === 'Escape' ? 'Escape' : 'Tab',
      ...modifiers,
    });
    await waitFor(() => expect(screen.queryByRole('menu')).toBeNull());
    await waitFor(() => expect(focused()).toBe(screen.getByRole('button', { name: target })));
  });
});

describe('a row with a menu', () => {
  it.each([
    ['Shift+F10', { key: 'F10', shiftKey: true }],
    ['the menu key', { key: 'ContextMenu' }],
  ])('opens its menu with %s, and Escape brings the focus back to the row', async (_, key) => {
    const onMenuSelect = vi.fn();
    const onPress = vi.fn();
    renderThemed(
      <BaseItem
        id="c1"
        label="Plans"
        onPress={onPress}
        menuItems={ENTRIES}
        onMenuSelect={onMenuSelect}
      />,
    );
    const row = screen.getByRole('button', { name: /Plans/ });
    row.focus();
    fireEvent.keyDown(row, key);

    await waitFor(() => expect(focused()).toBe(screen.getByRole('menuitem', { name: 'Rename' })));
    fireEvent.keyDown(focused() as Element, { key: 'Escape' });
    await waitFor(() => expect(screen.queryByRole('menu')).toBeNull());
    await waitFor(() => expect(focused()).toBe(row));
    expect(onMenuSelect).not.toHaveBeenCalled();
    expect(onPress).not.toHaveBeenCalled();
  });
});

describe('one Tab stop, nothing pressable inside anything pressable', () => {
  const cases: Array<[string, () => ReactElement, () => Promise<void> | void]> = [
    [
      'a list row with a menu',
      () => <BaseItem id="c1" label="Plans" onPress={() => {}} menuItems={ENTRIES} />,
      () => {},
    ],
    [
      'a pressable row',
      () => (
        <Row variant="card" role="link" onPress={() => {}}>
          Plans
        </Row>
      ),
      () => {},
    ],
    ['a slider', () => <Slider value={3} min={1} max={5} aria-label="Size" />, () => {}],
    ['a switch', () => <Switch value aria-label="Spell check" />, () => {}],
  ];

  it.each(cases)('%s', async (_name, ui, prepare) => {
    const { container } = renderThemed(ui());
    await prepare();
    expect(focusFacts(container)).toEqual({ stops: 1, nested: 0 });
  });

  it('an open menu whose entries carry switches: no entry holds a control of its own', async () => {
    const Settings = () => {
      const [open, setOpen] = useState(true);
      return (
        <Menu
          open={open}
          onOpenChange={setOpen}
          closeOnSelect={false}
          entries={[
            { id: 'tools', label: 'Tools', checked: true, trailing: <Switch value decorative /> },
            {
              id: 'logic',
              label: 'Logic',
              checked: false,
              trailing: <Switch value={false} decorative />,
            },
          ]}
          anchor={<button type="button">Settings</button>}
        />
      );
    };
    renderThemed(<Settings />);
    const menu = await screen.findByRole('menu');
    await act(async () => {});
    expect(focusFacts(menu).nested).toBe(0);
    expect(
      screen.getAllByRole('menuitemcheckbox').map((item) => item.getAttribute('aria-checked')),
    ).toEqual(['true', 'false']);
  });
});
