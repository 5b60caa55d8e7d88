# mv_precompile(<target> [<header>...])
# Parsing the standard library's and Qt's headers costs more than most of our files themselves:
# each target parses the ones nearly every file includes once, plus <header>s of its own, into a
# precompiled header its files share.
function(mv_precompile target)
  target_precompile_headers(${target} PRIVATE
    <algorithm> <array> <cmath> <functional> <memory> <optional> <utility> <vector>
    <QApplication> <QComboBox> <QDateTime> <QDialog> <QDir> <QFile> <QFileInfo> <QFont> <QGridLayout>
    <QHash> <QHBoxLayout> <QImage> <QKeyEvent> <QLabel> <QLineEdit> <QList> <QLocale> <QMimeData>
    <QMouseEvent> <QObject> <QPainter> <QPixmap> <QPlainTextEdit> <QPointer> <QPushButton> <QScrollBar>
    <QString> <QStringList> <QTimer> <QVariant> <QVBoxLayout> <QWidget>
    ${ARGN})
endfunction()
