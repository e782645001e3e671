import { useState } from 'react';
import { AlertDialog } from '../alert-dialog';
import { Avatar } from '../avatar';
import { BaseItem } from '../base-item';
import { Button } from '../button';
import { Icon } from '../icon';
import { ListItem } from '../list-item';
import { Menu } from '../menu';
import { SidebarPanel, type SidebarEntry } from '../sidebar-panel';
import { StatusDot } from '../status-dot';
import { GallerySection, Row, samplePicture } from './gallery-section';

const MENU = [
  { id: 'rename', label: 'Rename', icon: 'SquarePen' as const },
  { id: 'info', label: 'Details', description: 'Opens the details', icon: 'Info' as const },
  { id: 'delete', label: 'Delete', divider: true, destructive: true },
];

const SIDEBAR: SidebarEntry[] = [
  {
    type: 'item',
    item: { id: 'catalog', label: 'Catalogue', leading: <Icon name="Catalog" />, selectable: true },
  },
  {
    type: 'section',
    id: 'agents',
    items: [
      { id: 'a1', label: 'Research agent', leading: <Icon name="Agent" />, selectable: true },
      { id: 'a2', label: 'Team of agents', leading: <Icon name="Agents" />, selectable: true },
    ],
  },
  {
    type: 'list',
    id: 'chats',
    label: 'Chats',
    items: [
      { id: 'c1', label: 'Quarterly report', selectable: true, menuItems: MENU },
      { id: 'c2', label: 'Trip planning', selectable: true, menuItems: MENU },
    ],
  },
];
const EXPANDED = ['chats'];

export function GalleryLists() {
  const [selected, setSelected] = useState('b');
  const [menuOpen, setMenuOpen] = useState(false);
  const [dialog, setDialog] = useState<0 | 2 | 3>(0);
  const [sidebarOpen, setSidebarOpen] = useState(true);

  const actions = [
    { id: 'cancel', label: 'Cancel' },
    { id: 'delete', label: 'Delete', role: 'destructive' as const },
    { id: 'keep', label: 'Archive', role: 'primary' as const },
  ].slice(0, dialog);

  return (
    <>
      <GallerySection title="Base item and list item">
        <BaseItem
          id="a"
          label="Plain row"
          description="With a description that may run on for up to three lines."
          onPress={setSelected}
          selectable
          selectedId={selected}
        />
        <BaseItem
          id="b"
          label="Selected row with a menu"
          leading={<Avatar size="xxs" src={samplePicture(150)} />}
          trailing={<StatusDot />}
          onPress={setSelected}
          selectable
          selectedId={selected}
          menuItems={MENU}
        />
        <BaseItem id="c" label="Loading" loading />
        <ListItem label="Collapsible group" defaultOpen>
          <BaseItem id="d" label="First" onPress={setSelected} selectable selectedId={selected} />
          <BaseItem id="e" label="Second" onPress={setSelected} selectable selectedId={selected} />
        </ListItem>
      </GallerySection>
      <GallerySection title="Menu and alert dialog">
        <Row>
          <Menu
            open={menuOpen}
            onOpenChange={setMenuOpen}
            entries={MENU}
            anchor={
              <Button title="Open menu" icon="ChevronDown" onPress={() => setMenuOpen(!menuOpen)} />
            }
          />
          <Button title="Dialog, two actions" onPress={() => setDialog(2)} />
          <Button title="Dialog, three actions" onPress={() => setDialog(3)} />
        </Row>
        <AlertDialog
          open={dialog !== 0}
          title="Delete chat?"
          message="The chat and its history will be permanently removed."
          actions={actions}
          onDismiss={() => setDialog(0)}
        />
      </GallerySection>
      <GallerySection title="Sidebar panel">
        <Button
          title={sidebarOpen ? 'Close sidebar' : 'Open sidebar'}
          onPress={() => setSidebarOpen(!sidebarOpen)}
        />
        <div style={{ height: 320, display: 'flex', borderRadius: 12, overflow: 'hidden' }}>
          <SidebarPanel open={sidebarOpen} entries={SIDEBAR} expandedByDefault={EXPANDED} />
        </div>
      </GallerySection>
    </>
  );
}
