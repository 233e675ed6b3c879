#include "menus/MenuManager2.hpp"

#include "platform/core/Fields.hpp"

void MenuManager2::describe(sl::TypeBuilder<MenuManager2>&) {}

SL_REGISTER(MenuManager2);
