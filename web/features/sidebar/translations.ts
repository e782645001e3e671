// The navigation sidebar and the chat search: Russian texts, then English.

export const sidebarRu = {
  sidebar: {
    toggle: {
      expand: 'Показать боковую панель',
    },
    search: {
      placeholder: 'Поиск по чатам',
    },
    navigation: 'Агенты и чаты',
    items: {
      catalog: 'Каталог агентов',
      showMore: 'Показать больше',
      showLess: 'Скрыть',
    },
    chats: {
      label: 'Ваши чаты',
      menu: {
        rename: 'Переименовать',
        delete: 'Удалить',
      },
    },
    showMore: 'Показать больше',
    showLess: 'Скрыть',
  },
  searchChats: {
    sections: {
      today: 'Сегодня',
      yesterday: 'Вчера',
      unknownDate: 'Без даты',
    },
    loading: 'Загрузка…',
    empty: 'Чаты не найдены',
  },
};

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
