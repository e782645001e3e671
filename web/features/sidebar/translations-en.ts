// The English texts of this area, loaded with the other English texts when first shown.
import type { sidebarRu } from './translations';

export const sidebarEn = {
  sidebar: {
    toggle: {
      expand: 'Show sidebar',
    },
    search: {
      placeholder: 'Chat search',
    },
    navigation: 'Agents and chats',
    items: {
      catalog: 'Agents catalog',
      showMore: 'Show more',
      showLess: 'Hide',
    },
    chats: {
      label: 'Your chats',
      menu: {
        rename: 'Rename',
        delete: 'Delete',
      },
    },
    showMore: 'Show more',
    showLess: 'Hide',
  },
  searchChats: {
    sections: {
      today: 'Today',
      yesterday: 'Yesterday',
      unknownDate: 'No date',
    },
    loading: 'Loading…',
    empty: 'No chats found',
  },
} satisfies typeof sidebarRu;
