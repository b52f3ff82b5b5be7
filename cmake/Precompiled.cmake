# Precompiled headers: the Qt and standard headers most of our files include, compiled once per
# configuration and reused by every library (inkwarden_pch, or inkwarden_pch_gui without Qt Widgets) and every test (inkwarden_test_pch in tests/,
# which adds QtTest). Reuse needs identical compiler flags, which all our targets share.
option(INKWARDEN_PCH "Precompile the common Qt and standard headers" ON)

set(inkwarden_pch_headers
  <algorithm> <array> <atomic> <cmath> <cstdint> <cstring> <deque> <functional> <limits> <map>
  <memory> <mutex> <optional> <set> <string> <thread> <utility> <vector>
  <QByteArray> <QColor> <QDateTime> <QDebug> <QDir> <QFile> <QFileInfo> <QHash> <QImage> <QList>
  <QLinearGradient> <QMarginsF> <QObject> <QPainter> <QPainterPath> <QPointF> <QPointer> <QRectF>
  <QSizeF> <QString> <QStringList> <QTransform> <QVariant> <QVariantMap>)

if(INKWARDEN_PCH)
  add_library(inkwarden_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  target_link_libraries(inkwarden_pch PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
  target_precompile_headers(inkwarden_pch PRIVATE ${inkwarden_pch_headers})
  # For the libraries below the view layer, which do not link Qt Widgets.
  add_library(inkwarden_pch_gui STATIC ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  target_link_libraries(inkwarden_pch_gui PUBLIC Qt6::Core Qt6::Gui)
  target_precompile_headers(inkwarden_pch_gui PRIVATE ${inkwarden_pch_headers})
  # Holders of the headers only: nothing for moc.
  set_target_properties(inkwarden_pch inkwarden_pch_gui PROPERTIES AUTOMOC OFF)

endif()
