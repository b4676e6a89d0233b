// The option pages the calculator itself owns (Mode, Layout, Data).
#pragma once

#include "options/data_page.h"
#include "options/layout_page.h"
#include "options/mode_page.h"
