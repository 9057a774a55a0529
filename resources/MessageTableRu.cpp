#include <map>

#include "resources/MessageIds.h"
#include "resources/MessageRows.h"

namespace {

// Russian texts by id; the rows keep the English table's placeholders and fills.
// Web addresses and the INI names are the same in both languages.
const std::map<int, const wchar_t*>& RussianTexts()
{
    static const std::map<int, const wchar_t*> texts = {
        {IDS_SELECT_PROMPT, L"Выберите объекты [$d1/$d2]:"},
        {IDS_MESSAGE_TITLE, L"Сообщение"},
        {IDS_STATUS_TITLE, L"Статус:"},
        {IDS_STATUS_PREPARING, L"Идёт подготовка данных..."},
        {IDS_STATUS_PROCESSING, L"Идёт обработка..."},
        {IDS_STATUS_COMPLETED, L"Обработка завершена..."},
        {IDS_STATUS_GENERATING, L"Построение контуров..."},
        {IDS_ELAPSED_TIME, L"Прошло времени:"},
        {IDS_KEYWORD_SETTINGS, L"НАстройки"},
        {IDS_KEYWORD_ABOUT, L"ИНформация"},
        {IDS_HELP_FILE_NAME, L"$d1-RU.chm"},
        {IDS_SETTINGS_TITLE, L"Настройки программы"},
        {IDS_ABOUT_TITLE, L"О программе"},
        {IDS_BUTTON_APPLY, L"ПРИМЕНИТЬ"},
        {IDS_BUTTON_DEFAULTS, L"ПО УМОЛЧАНИЮ"},
        {IDS_BUTTON_CLOSE, L"ЗАКРЫТЬ"},
        {IDS_BUTTON_HELP, L"СПРАВКА"},
        {IDS_TOLERANCE_GROUP, L"Настройки допуска"},
        {IDS_AUTOMATIC_TOLERANCE, L"Автоматический допуск"},
        {IDS_CUSTOM_TOLERANCE, L"Заданное значение допуска"},
        {IDS_BOUNDARY_GROUP, L"Настройки контура"},
        {IDS_SOLID_SHAPE, L"Создавать сплошную заливку"},
        {IDS_POLYLINE, L"Создавать полилинию"},
        {IDS_POLYLINE_WIDTH, L"Ширина полилинии"},
        {IDS_COLOR, L"Цвет"},
        {IDS_FAVORITE_COLOR, L"Мой любимый цвет"},
        {IDS_RANDOM_COLOR, L"Случайный цвет"},
        {IDS_CURRENT_COLOR, L"Текущий цвет"},
        {IDS_COLOR_GROUP, L"Настройки цвета"},
        {IDS_OPTIMIZE_BOUNDARY, L"Оптимизировать контур"},
        {IDS_COMBINE_WIPEOUT, L"Объединять полилинию и маскировку"},
        {IDS_LAYER_GROUP, L"Настройки слоя"},
        {IDS_CURRENT_LAYER, L"Текущий слой"},
        {IDS_FAVORITE_LAYER, L"Мой любимый слой:"},
        {IDS_SPLINE_GROUP, L"Обработка сплайнов"},
        {IDS_STANDARD_MODE, L"Стандартный режим (рекомендуется)"},
        {IDS_ACCELERATED_MODE, L"Ускоренный режим"},
        {IDS_GENERATE_WIPEOUT, L"Создавать маскировку"},
        {IDS_CUSTOM_TOLERANCE_WARNING,
         L"Будьте осторожны, работая с заданным допуском!\nПомните, что слишком большие значения этого параметра "
         L"могут резко снизить производительность программы. В большинстве случаев рекомендуется использовать "
         L"автоматический допуск."},
        {IDS_HELP_NOT_FOUND, L"Файл справки не найден!"},
        {IDS_ABOUT_PRODUCT, L"$d1 для $d2"},
        {IDS_ABOUT_VERSION, L"Версия: $d1"},
        {IDS_ABOUT_WEBSITE, L"Веб-сайт: <a href=\"101*$d1\">$d2</a>"},
        {IDS_ABOUT_FEEDBACK, L"Обратная связь: <a href=\"101*$d1\">форма обратной связи</a>"},
        {IDS_EXPORT_TITLE, L"Экспорт файла конфигурации"},
        {IDS_KEYWORD_IMPORT, L"ИМпорт"},
        {IDS_KEYWORD_EXPORT, L"ЭКспорт"},
        {IDS_CONFIG_PROMPT, L"\nВыберите режим конфигурации [$d1/$d2] <$d3>: "},
        {IDS_CONFIG_PATH_PROMPT, L"\nВведите полный путь файла конфигурации (*.ini): "},
    };
    return texts;
}

}  // namespace

const std::vector<MessageRow>& RussianMessageRows()
{
    static const std::vector<MessageRow> rows = [] {
        std::vector<MessageRow> out = EnglishMessageRows();
        for (auto& row : out) {
            auto it = RussianTexts().find(row.id);
            if (it != RussianTexts().end())
                row.text = it->second;
        }
        return out;
    }();
    return rows;
}
