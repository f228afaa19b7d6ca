/*
 * Turns each import failure into the Russian text for the user, through one switch without a
 * default.
 */
#include "sleep/HealthImportError.h"

namespace selvo {

QString description(HealthImportError error) {
    switch (error) {
    case HealthImportError::invalidXML:
        return QStringLiteral("Не удалось прочитать XML. Выбери export.xml из распакованного "
                              "экспорта Apple Health. Данные не изменены.");
    case HealthImportError::noSleep:
        return QStringLiteral("В файле нет поддерживаемых записей сна. Для графика фаз нужны "
                              "записи Core, Deep и REM от устройства.");
    // The number is typed by hand and must follow HealthSleepParser::recordCap; exactly 250000
    // accepted records still pass, the next one fails.
    case HealthImportError::tooManyRecords:
        return QStringLiteral(
            "В файле слишком много записей сна (больше 250 000). Импорт не выполнен.");
    }
    // Reached only by a value outside the enumerators, which yields a null QString.
    return {};
}

} // namespace selvo
