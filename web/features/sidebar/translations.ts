// The navigation sidebar and the chat search: the Russian texts;
// the English ones are in translations-en, loaded apart.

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

export { sidebarEn } from './translations-en';
