# Precompiled header for the ui library: Qt's headers cost about half the time of compiling a
# view-model, and more of a compiled QML view (the qmlcache sources). Only outside headers that
# most of its sources include: the project's own change too often.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/SelvoTestHeaders.cmake)

set(selvo_ui_headers <algorithm> <array> <chrono> <cmath> <functional> <map> <memory> <optional>
  <string> <unordered_map> <variant> <vector>
  <QAbstractListModel> <QColor> <QDateTime> <QJSEngine> <QJSValue> <QList> <QObject> <QPointer>
  <QQmlComponent> <QQmlContext> <QQmlEngine> <QString> <QStringList> <QUrl> <QVariant>
  <QVariantList> <QVariantMap> <QtQml/qqml.h> <QtQml/qqmlregistration.h>)

# selvo_ui_headers(<target>): the target, its moc and qmlcache sources included, precompiles them.
function(selvo_ui_headers target)
  target_precompile_headers(${target} PRIVATE ${selvo_ui_headers})
  selvo_cache_precompiled(${target})
endfunction()
