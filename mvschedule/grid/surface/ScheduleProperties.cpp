// The properties whose setters follow the common pattern, as one table: each setter hands its
// value to ScheduleContext::apply with its row. Getters here return the stored value; the ones with
// rules of their own are written out beside the members they belong to.
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleContext.h"

namespace {

// Binds the plain properties of the control to their storage. A setter passes its value and a
// constant row to the context's apply; the row gives the ScheduleSettings member, the flags, up to
// two further names with a switch and, for some, a function that brings the value into range.
// Apply is told nothing else about the property, so whatever sets one property apart from another
// has to stand in its row. Getters read the same member straight from the settings and correct
// nothing. A new property of this kind needs a member, a row, a setter and a getter.
ItemResizingConstants itemResizing(ItemResizingConstants value) {
  // Works on the order of the enum's numbers: whatever lies from ircNone to ircAll passes, and a
  // number outside that span, which a host can cast into the enum, becomes ircNone.
  return value >= ircNone && value <= ircAll ? value : ircNone;
}

// An unknown number falls back to tocOrdered, so there are only two results to tell apart
// afterwards.
TabOrderConstants tabOrder(TabOrderConstants value) {
  return value == tocAbsolute || value == tocOrdered ? value : tocOrdered;
}

// The lower bound is 1, so a width cannot hide a bar: 0 becomes 1 and 75 becomes 50. Whether the
// category bar shows at all is a setting of its own, kCategoryBar.
qint32 barWidth(qint32 value) { return std::clamp(value, 1, 50); }

// Unlike barWidth this lets 0 through: -3 becomes 0, 4 stays 4 and 12 becomes 10.
qint32 borderWidth(qint32 value) { return std::clamp(value, 0, 10); }

// Serves the enums whose accepted values are 0 and 1. Where a row says &zeroOrOne, the enum is
// deduced from the row's own type, so no template argument is written. The comparison with 1
// compiles for unscoped enums only.
template <class E>
E zeroOrOne(E value) {
  // Only an exact 1 is kept; 2 and -1 both end as 0.
  return value == 1 ? value : E(0);
}

// Only mdcFirstOnly is told apart; any other number, known to the enum or not, is treated as
// mdcShowAll.
MVDisplayMinuteConstants displayMinutes(MVDisplayMinuteConstants value) {
  return value == mdcFirstOnly ? value : mdcShowAll;
}

// Trimming serves the test only: a blank text gives the default pattern, while " dd.mm.yyyy" comes
// back with its leading blank.
QString dragFormatDate(QString value) { return value.trimmed().isEmpty() ? QStringLiteral("mm/dd/yyyy") : value; }

// Same rule as for the date. The minutes are written nn here, since mm is the month in the date
// pattern.
QString dragFormatTime(QString value) { return value.trimmed().isEmpty() ? QStringLiteral("hh:nn AM/PM") : value; }

// The dialog captions: trimmed, and the text of the table when nothing is left.
template <int TextId>
QString captionOr(QString value) {
  // Here the trimmed text is also the result: "  Title " becomes "Title", where dragFormatDate
  // would keep the blanks.
  value = value.trimmed();
  // The text is looked up when the function runs, not when the table is built. A constexpr row
  // could not hold a text found at run time, so it carries this function with the text id compiled
  // in.
  return value.isEmpty() ? ResText(TextId) : value;
}

// Fields in order: the property's name, the member that stores it, the flags, two further names
// with a switch, and a correcting function where one is needed. The member pointer belongs to the
// class and not to an object, so one row serves every Schedule.
constexpr Setting<bool> kAutoColumnFit{
    "AutoColumnFit", &ScheduleSettings::AutoColumnFit, kGuard | kDirty | kRefresh, {}};
// Has the same flags as kAutoColumnFit, so a change to the flags of one fit setting should be
// weighed for the other.
constexpr Setting<bool> kAutoRowFit{"AutoRowFit", &ScheduleSettings::AutoRowFit, kGuard | kDirty | kRefresh, {}};
// The two scroll rows are the only ones with kResize, which stands where the other kDirty rows
// have kRefresh.
constexpr Setting<bool> kNoHorzScroll{"NoHorzScroll", &ScheduleSettings::NoHorzScroll, kGuard | kDirty | kResize, {}};
// Of the two scroll rows only this one has a further name. It stands in the second place, and the
// empty text keeps the first place free; the position matters, not just the text.
constexpr Setting<bool> kNoVertScroll{
    "NoVertScroll", &ScheduleSettings::NoVertScroll, kGuard | kDirty | kResize, {"", "NoVertScroll", false}};
// Wherever kStore is used it stands alone, never joined with another flag. This row also shows the
// form with both further names filled, each repeating the property's name, and the switch off.
constexpr Setting<bool> kAllowAdd{"AllowAdd", &ScheduleSettings::AllowAdd, kStore, {"AllowAdd", "AllowAdd", false}};
constexpr Setting<bool> kAllowAddDialog{
    "AllowAddDialog", &ScheduleSettings::AllowAddDialog, kStore, {"AllowAddDialog", "AllowAddDialog", false}};
// The empty braces give no further names, unlike kAllowAdd and kAllowAddDialog above, although all
// three deal with adding.
constexpr Setting<bool> kAllowAddDrag{"AllowAddDrag", &ScheduleSettings::AllowAddDrag, kStore, {}};
constexpr Setting<bool> kAllowDblClickAdd{"AllowDblClickAdd", &ScheduleSettings::AllowDblClickAdd, kStore, {}};
constexpr Setting<bool> kAllowEdit{
    "AllowEdit", &ScheduleSettings::AllowEdit, kStore, {"AllowEdit", "AllowEdit", false}};
constexpr Setting<bool> kAllowInPlaceEdit{
    "AllowInPlaceEdit", &ScheduleSettings::AllowInPlaceEdit, kStore, {"AllowInPlaceEdit", "AllowInPlaceEdit", false}};
constexpr Setting<bool> kAllowDelete{
    "AllowDelete", &ScheduleSettings::AllowDelete, kStore, {"AllowDelete", "AllowDelete", false}};
constexpr Setting<bool> kAllowMove{
    "AllowMove", &ScheduleSettings::AllowMove, kStore, {"AllowMove", "AllowMove", false}};
constexpr Setting<bool> kAllowCopy{
    "AllowCopy", &ScheduleSettings::AllowCopy, kStore, {"AllowCopy", "AllowCopy", false}};
// The first row with a correcting function. An enum can arrive holding any number, and
// itemResizing brings it back into the known span; the bool rows need no such step, since a bool
// has no third value.
constexpr Setting<ItemResizingConstants> kAllowItemResizing{
    "AllowItemResizing", &ScheduleSettings::AllowItemResizing, kStore, {}, &itemResizing};
// Column and row resizing are plain switches with members of their own, so neither is covered by
// the value of AllowItemResizing.
constexpr Setting<bool> kAllowColumnResizing{"AllowColumnResizing", &ScheduleSettings::AllowColumnResizing, kStore, {}};
constexpr Setting<bool> kAllowRowResizing{"AllowRowResizing", &ScheduleSettings::AllowRowResizing, kStore, {}};
constexpr Setting<bool> kAllowEventDrag{"AllowEventDrag", &ScheduleSettings::AllowEventDrag, kStore, {}};
// This row and the drop and file-drag rows after it repeat the property's name in both further
// places. No compiler check ties these texts to each other or to the member, so a rename has to be
// carried through all of them by hand.
constexpr Setting<bool> kAllowInterWindowDrop{"AllowInterWindowDrop",
                                              &ScheduleSettings::AllowInterWindowDrop,
                                              kStore,
                                              {"AllowInterWindowDrop", "AllowInterWindowDrop", false}};
constexpr Setting<bool> kAllowOtherDrops{
    "AllowOtherDrops", &ScheduleSettings::AllowOtherDrops, kStore, {"AllowOtherDrops", "AllowOtherDrops", false}};
constexpr Setting<bool> kAllowContactDrops{"AllowContactDrops",
                                           &ScheduleSettings::AllowContactDrops,
                                           kStore,
                                           {"AllowContactDrops", "AllowContactDrops", false}};
constexpr Setting<bool> kAllowTaskDrops{
    "AllowTaskDrops", &ScheduleSettings::AllowTaskDrops, kStore, {"AllowTaskDrops", "AllowTaskDrops", false}};
constexpr Setting<bool> kAllowDragToFile{
    "AllowDragToFile", &ScheduleSettings::AllowDragToFile, kStore, {"AllowDragToFile", "AllowDragToFile", false}};
constexpr Setting<bool> kAllowDragFromFile{"AllowDragFromFile",
                                           &ScheduleSettings::AllowDragFromFile,
                                           kStore,
                                           {"AllowDragFromFile", "AllowDragFromFile", false}};
// The rows from here to kAllowExtraFields are alike but for name and member, so a copied row is
// easily left with its neighbour's member. The compiler accepts that, since every one of them is a
// bool.
constexpr Setting<bool> kAllowFind{"AllowFind", &ScheduleSettings::AllowFind, kStore, {}};
constexpr Setting<bool> kAllowFiles{"AllowFiles", &ScheduleSettings::AllowFiles, kStore, {}};
constexpr Setting<bool> kAllowBrowse{"AllowBrowse", &ScheduleSettings::AllowBrowse, kStore, {}};
constexpr Setting<bool> kAllowRecurrences{"AllowRecurrences", &ScheduleSettings::AllowRecurrences, kStore, {}};
constexpr Setting<bool> kAllowExtraFields{"AllowExtraFields", &ScheduleSettings::AllowExtraFields, kStore, {}};
// Has kDirty and kRefresh but not kGuard, and a further name in the second place only.
constexpr Setting<bool> kAllowActivities{
    "AllowActivities", &ScheduleSettings::AllowActivities, kDirty | kRefresh, {"", "AllowActivities", false}};
// Only stored, while kAllowTimeSelector below carries three flags; the similar names hide that the
// two are treated differently.
constexpr Setting<bool> kAllowSelector{"AllowSelector", &ScheduleSettings::AllowSelector, kStore, {}};
// One of three rows with kFont, beside kTimeLayout and kDisplayMinutes, and the only one of them
// without kGuard.
constexpr Setting<bool> kAllowTimeSelector{
    "AllowTimeSelector", &ScheduleSettings::AllowTimeSelector, kDirty | kFont | kRefresh, {}};
// Names the first place only, the mirror image of kAllowActivities.
constexpr Setting<bool> kAllowRowColTips{
    "AllowRowColTips", &ScheduleSettings::AllowRowColTips, kStore, {"AllowRowColTips", "", false}};
constexpr Setting<bool> kAllowBubbleTips{"AllowBubbleTips", &ScheduleSettings::AllowBubbleTips, kStore, {}};
constexpr Setting<bool> kAllowEffects{"AllowEffects", &ScheduleSettings::AllowEffects, kStore, {}};
// The further name is NavRepeatClick and not the property's own name. The two texts are
// independent, so renaming the property must not drag this one along.
constexpr Setting<bool> kAllowMonthRepeatClick{
    "AllowMonthRepeatClick", &ScheduleSettings::AllowMonthRepeatClick, kStore, {"NavRepeatClick", "", false}};
// The only row outside the List group whose switch is true. It names the first place, whereas the
// List rows name the second.
constexpr Setting<bool> kAllowMonthMoreAppointments{"AllowMonthMoreAppointments",
                                                    &ScheduleSettings::AllowMonthMoreAppointments,
                                                    kRefresh,
                                                    {"AllowMonthMoreAppointments", "", true}};
// This and the five DefaultDialogAllow rows after it differ only in name and member, as do the
// modal and floater rows that follow them.
constexpr Setting<bool> kDefaultDialogAllowAlarm{
    "DefaultDialogAllowAlarm", &ScheduleSettings::DefaultDialogAllowAlarm, kStore, {}};
constexpr Setting<bool> kDefaultDialogAllowCategory{
    "DefaultDialogAllowCategory", &ScheduleSettings::DefaultDialogAllowCategory, kStore, {}};
constexpr Setting<bool> kDefaultDialogAllowPriority{
    "DefaultDialogAllowPriority", &ScheduleSettings::DefaultDialogAllowPriority, kStore, {}};
constexpr Setting<bool> kDefaultDialogAllowProvider{
    "DefaultDialogAllowProvider", &ScheduleSettings::DefaultDialogAllowProvider, kStore, {}};
constexpr Setting<bool> kDefaultDialogAllowNotes{
    "DefaultDialogAllowNotes", &ScheduleSettings::DefaultDialogAllowNotes, kStore, {}};
constexpr Setting<bool> kDefaultDialogAllowCustomButton{
    "DefaultDialogAllowCustomButton", &ScheduleSettings::DefaultDialogAllowCustomButton, kStore, {}};
// A correcting function sees one value only, so the table cannot rule out a combination of modal
// and floater; both can be switched on, and the code that opens the dialog has to cope with that.
constexpr Setting<bool> kDefaultDialogModal{"DefaultDialogModal", &ScheduleSettings::DefaultDialogModal, kStore, {}};
constexpr Setting<bool> kDefaultDialogFloater{
    "DefaultDialogFloater", &ScheduleSettings::DefaultDialogFloater, kStore, {}};
constexpr Setting<bool> kFindDialogModal{"FindDialogModal", &ScheduleSettings::FindDialogModal, kStore, {}};
constexpr Setting<bool> kFindDialogFloater{"FindDialogFloater", &ScheduleSettings::FindDialogFloater, kStore, {}};
constexpr Setting<bool> kEnforceTimeLimits{"EnforceTimeLimits", &ScheduleSettings::EnforceTimeLimits, kStore, {}};
constexpr Setting<bool> kConflictWarn{
    "ConflictWarn", &ScheduleSettings::ConflictWarn, kStore, {"ConflictWarn", "ConflictWarn", false}};
constexpr Setting<bool> kEventsFrozen{"EventsFrozen", &ScheduleSettings::EventsFrozen, kStore, {}};
constexpr Setting<bool> kAutoHilite{"AutoHilite", &ScheduleSettings::AutoHilite, kStore, {}};
constexpr Setting<bool> kAutoFocus{"AutoFocus", &ScheduleSettings::AutoFocus, kStore, {}};
// The correction is needed because the enum can carry a number that is neither tocAbsolute nor
// tocOrdered.
constexpr Setting<TabOrderConstants> kTabOrder{"TabOrder", &ScheduleSettings::TabOrder, kStore, {}, &tabOrder};
constexpr Setting<bool> kDisplayDragTip{
    "DisplayDragTip", &ScheduleSettings::DisplayDragTip, kStore, {"DisplayDragTip", "DisplayDragTip", false}};
constexpr Setting<bool> kDynamicScroll{"DynamicScroll", &ScheduleSettings::DynamicScroll, kStore, {}};
// Has kGuard alone, without kDirty or kRefresh, the same flags as the List rows at the end of the
// table.
constexpr Setting<bool> kPrintPageInfo{"PrintPageInfo", &ScheduleSettings::PrintPageInfo, kGuard, {}};
// The first place stays empty: the name BackColor is used there by kMonthEvenBackColor, and
// filling it here too would give two settings one name in the same place.
constexpr Setting<quint32> kBackColor{
    "BackColor", &ScheduleSettings::BackColor, kGuard | kRefresh, {"", "BackColor", false}};
// Unlike kBackColor this has neither kGuard nor a further name. The first-place name ForeColor
// belongs to kMonthEvenForeColor.
constexpr Setting<quint32> kForeColor{"ForeColor", &ScheduleSettings::ForeColor, kRefresh, {}};
// Neither this colour nor the switch for the lines in the next row carries kDirty; the switch adds
// kGuard to the kRefresh they share.
constexpr Setting<quint32> kGridColor{"GridColor", &ScheduleSettings::GridColor, kRefresh, {}};
constexpr Setting<bool> kGridLines{"GridLines", &ScheduleSettings::GridLines, kGuard | kRefresh, {}};
constexpr Setting<quint32> kBlackOutColor{
    "BlackOutColor", &ScheduleSettings::BlackOutColor, kGuard | kRefresh, {"BlackOutColor", "BlackOutColor", false}};
// Both HiliteBar rows refresh without kGuard, whereas kSelectedColor after them has it.
constexpr Setting<quint32> kHiliteBarTop{"HiliteBarTop", &ScheduleSettings::HiliteBarTop, kRefresh, {}};
constexpr Setting<quint32> kHiliteBarBottom{"HiliteBarBottom", &ScheduleSettings::HiliteBarBottom, kRefresh, {}};
constexpr Setting<quint32> kSelectedColor{"SelectedColor", &ScheduleSettings::SelectedColor, kGuard | kRefresh, {}};
// Named in the first place only, where kBackColor is named in the second only.
constexpr Setting<quint32> kMarginColor{
    "MarginColor", &ScheduleSettings::MarginColor, kGuard | kRefresh, {"MarginColor", "", false}};
// No quint32 row has a correcting function, so the table takes a colour exactly as the host passes
// it.
constexpr Setting<quint32> kOtherAreaBackColor{
    "OtherAreaBackColor", &ScheduleSettings::OtherAreaBackColor, kGuard | kRefresh, {}};
constexpr Setting<quint32> kEventHeaderColor{
    "EventHeaderColor", &ScheduleSettings::EventHeaderColor, kGuard | kRefresh, {}};
constexpr Setting<quint32> kTimeSelectorColor{"TimeSelectorColor", &ScheduleSettings::TimeSelectorColor, kRefresh, {}};
// The tool tip colours are only stored, while the grid colours above them all have kRefresh.
constexpr Setting<quint32> kToolTipTextBackColor{
    "ToolTipTextBackColor", &ScheduleSettings::ToolTipTextBackColor, kStore, {}};
constexpr Setting<quint32> kToolTipTextForeColor{
    "ToolTipTextForeColor", &ScheduleSettings::ToolTipTextForeColor, kStore, {}};
// Starts four groups of back colour, fore colour and appearance: Time, DayRoom, Category and
// Provider. The twelve rows have the same flags and no further names, so a change made for one
// group is likely to be due in the others as well.
constexpr Setting<quint32> kTimeBackColor{"TimeBackColor", &ScheduleSettings::TimeBackColor, kGuard | kRefresh, {}};
constexpr Setting<quint32> kTimeForeColor{"TimeForeColor", &ScheduleSettings::TimeForeColor, kGuard | kRefresh, {}};
// The appearance enum has no correcting function here, so the code that reads the value decides
// what an unknown number means.
constexpr Setting<AppearanceConstants> kTimeAppearance{
    "TimeAppearance", &ScheduleSettings::TimeAppearance, kGuard | kRefresh, {}};
constexpr Setting<quint32> kDayRoomBackColor{
    "DayRoomBackColor", &ScheduleSettings::DayRoomBackColor, kGuard | kRefresh, {}};
constexpr Setting<quint32> kDayRoomForeColor{
    "DayRoomForeColor", &ScheduleSettings::DayRoomForeColor, kGuard | kRefresh, {}};
constexpr Setting<AppearanceConstants> kDayRoomAppearance{
    "DayRoomAppearance", &ScheduleSettings::DayRoomAppearance, kGuard | kRefresh, {}};
constexpr Setting<quint32> kCategoryBackColor{
    "CategoryBackColor", &ScheduleSettings::CategoryBackColor, kGuard | kRefresh, {}};
constexpr Setting<quint32> kCategoryForeColor{
    "CategoryForeColor", &ScheduleSettings::CategoryForeColor, kGuard | kRefresh, {}};
constexpr Setting<AppearanceConstants> kCategoryAppearance{
    "CategoryAppearance", &ScheduleSettings::CategoryAppearance, kGuard | kRefresh, {}};
constexpr Setting<quint32> kProviderBackColor{
    "ProviderBackColor", &ScheduleSettings::ProviderBackColor, kGuard | kRefresh, {}};
constexpr Setting<quint32> kProviderForeColor{
    "ProviderForeColor", &ScheduleSettings::ProviderForeColor, kGuard | kRefresh, {}};
constexpr Setting<AppearanceConstants> kProviderAppearance{
    "ProviderAppearance", &ScheduleSettings::ProviderAppearance, kGuard | kRefresh, {}};
// The bar rows add kDirty to what the colour rows above have: a bar takes up width, which a colour
// does not.
constexpr Setting<bool> kCategoryBar{"CategoryBar", &ScheduleSettings::CategoryBar, kGuard | kDirty | kRefresh, {}};
// Since barWidth keeps the value from 1 to 50, a host that wants no bar has to clear CategoryBar
// and not pass a width of 0.
constexpr Setting<qint32> kCategoryBarWidth{
    "CategoryBarWidth", &ScheduleSettings::CategoryBarWidth, kGuard | kDirty | kRefresh, {}, &barWidth};
// Shares barWidth with the row above, so a new limit in that function changes both bars.
constexpr Setting<qint32> kProviderBarWidth{
    "ProviderBarWidth", &ScheduleSettings::ProviderBarWidth, kGuard | kDirty | kRefresh, {}, &barWidth};
constexpr Setting<bool> kUseOtherCategories{
    "UseOtherCategories", &ScheduleSettings::UseOtherCategories, kGuard | kDirty | kRefresh, {}};
// The two ShowProvider rows go without kGuard, though they carry kDirty and kRefresh like the bar
// rows.
constexpr Setting<bool> kShowProviderAvailableTime{
    "ShowProviderAvailableTime", &ScheduleSettings::ShowProviderAvailableTime, kDirty | kRefresh, {}};
constexpr Setting<bool> kShowProviderScheduledTime{
    "ShowProviderScheduledTime", &ScheduleSettings::ShowProviderScheduledTime, kDirty | kRefresh, {}};
// Has no kDirty, in contrast to the AppointmentCategoryBar row that follows.
constexpr Setting<bool> kTabVisible{"TabVisible", &ScheduleSettings::TabVisible, kGuard | kRefresh, {}};
constexpr Setting<bool> kAppointmentCategoryBar{
    "AppointmentCategoryBar", &ScheduleSettings::AppointmentCategoryBar, kGuard | kDirty | kRefresh, {}};
constexpr Setting<AppointmentShapeConstants> kAppointmentShape{
    "AppointmentShape", &ScheduleSettings::AppointmentShape, kGuard | kRefresh, {}};
// Corrected to 0 to 10 by borderWidth and then only stored; the flags ask for no refresh, as those
// of the bar widths do.
constexpr Setting<qint32> kAppointmentBorderWidth{
    "AppointmentBorderWidth", &ScheduleSettings::AppointmentBorderWidth, kStore, {}, &borderWidth};
// The row's type picks the instance of zeroOrOne, here the one for AlignIconConstants.
constexpr Setting<AlignIconConstants> kIconAlign{"IconAlign", &ScheduleSettings::IconAlign, kRefresh, {}, &zeroOrOne};
// The four icon switches and the word wrap row after them carry kRefresh alone, without kDirty or
// kGuard.
constexpr Setting<bool> kAllowCutIcon{"AllowCutIcon", &ScheduleSettings::AllowCutIcon, kRefresh, {}};
constexpr Setting<bool> kAllowRecurrenceIcon{
    "AllowRecurrenceIcon", &ScheduleSettings::AllowRecurrenceIcon, kRefresh, {}};
constexpr Setting<bool> kAllowFlagIcon{"AllowFlagIcon", &ScheduleSettings::AllowFlagIcon, kRefresh, {}};
constexpr Setting<bool> kAllowAlarmIcon{"AllowAlarmIcon", &ScheduleSettings::AllowAlarmIcon, kRefresh, {}};
constexpr Setting<bool> kAllowWordWrap{"AllowWordWrap", &ScheduleSettings::AllowWordWrap, kRefresh, {}};
// Uses the same enum and the same correction as the tool tip row that follows, so a value of 2
// ends as 0 in both; this one refreshes, while the tool tip's is only stored.
constexpr Setting<TextDisplayConstants> kTextDisplay{
    "TextDisplay", &ScheduleSettings::TextDisplay, kRefresh, {"TextDisplay", "TextDisplay", false}, &zeroOrOne};
constexpr Setting<TextDisplayConstants> kToolTipTextDisplay{"ToolTipTextDisplay",
                                                            &ScheduleSettings::ToolTipTextDisplay,
                                                            kStore,
                                                            {"ToolTipTextDisplay", "ToolTipTextDisplay", false},
                                                            &zeroOrOne};
// The further name is AllowEvents, not the property's own name, so a search for AllowEventHeader
// does not lead to the places that go by the other one.
constexpr Setting<bool> kAllowEventHeader{
    "AllowEventHeader", &ScheduleSettings::AllowEventHeader, kGuard | kDirty | kRefresh, {"", "AllowEvents", false}};
// The pixmap rows hold no picture: a constexpr row can only point at the member, and the QPixmap
// itself lives in the settings of each control.
constexpr Setting<QPixmap> kIconBell{"IconBell", &ScheduleSettings::IconBell, kRefresh, {}};
constexpr Setting<QPixmap> kIconFlag{"IconFlag", &ScheduleSettings::IconFlag, kRefresh, {}};
constexpr Setting<QPixmap> kIconRecurrence{"IconRecurrence", &ScheduleSettings::IconRecurrence, kRefresh, {}};
// The custom icons have members of their own beside IconBell, IconFlag and IconRecurrence, so this
// table never replaces one kind of picture by setting the other.
constexpr Setting<QPixmap> kCustomIconAlarm{"CustomIconAlarm", &ScheduleSettings::CustomIconAlarm, kRefresh, {}};
constexpr Setting<QPixmap> kCustomIconFlag{"CustomIconFlag", &ScheduleSettings::CustomIconFlag, kRefresh, {}};
constexpr Setting<QPixmap> kCustomIconRecurrence{
    "CustomIconRecurrence", &ScheduleSettings::CustomIconRecurrence, kRefresh, {}};
// The only picture with kGuard and a further name; the icon rows have kRefresh alone.
constexpr Setting<QPixmap> kBackground{
    "Background", &ScheduleSettings::Background, kGuard | kRefresh, {"Background", "", false}};
// Both further names are filled, and kDirty stands beside kRefresh, as it does for the header's
// date format below.
constexpr Setting<ScheduleTimeFormats> kTimeFormat{
    "TimeFormat", &ScheduleSettings::TimeFormat, kGuard | kDirty | kRefresh, {"TimeFormat", "TimeFormat", false}};
// This row and kDisplayMinutes have the longest list of flags in the table: kGuard, kDirty, kFont
// and kRefresh together.
constexpr Setting<TimeLayoutConstants> kTimeLayout{
    "TimeLayout", &ScheduleSettings::TimeLayout, kGuard | kDirty | kFont | kRefresh, {}, &zeroOrOne};
// Has a correcting function of its own in place of zeroOrOne, because it tests for the named
// mdcFirstOnly and does not depend on that constant being 1.
constexpr Setting<MVDisplayMinuteConstants> kDisplayMinutes{
    "DisplayMinutes", &ScheduleSettings::DisplayMinutes, kGuard | kDirty | kFont | kRefresh, {}, &displayMinutes};
// Has no correcting function, unlike the two drag formats below, so the table neither trims the
// pattern nor replaces an empty one.
constexpr Setting<QString> kHeaderDateFormat{
    "HeaderDateFormat", &ScheduleSettings::HeaderDateFormat, kGuard | kDirty | kRefresh, {}};
// Both header alignments are plain qint32 values without a correcting function; limits on the
// number are left to the code that reads it.
constexpr Setting<qint32> kRoomHeaderAlign{
    "RoomHeaderAlign", &ScheduleSettings::RoomHeaderAlign, kGuard | kRefresh, {}};
constexpr Setting<qint32> kDateHeaderAlign{
    "DateHeaderAlign", &ScheduleSettings::DateHeaderAlign, kGuard | kRefresh, {}};
// Has a further name in the first place, while kDragFormatTime has none, although the two are used
// and corrected in the same way.
constexpr Setting<QString> kDragFormatDate{
    "DragFormatDate", &ScheduleSettings::DragFormatDate, kStore, {"DragFormatDate", "", false}, &dragFormatDate};
constexpr Setting<QString> kDragFormatTime{
    "DragFormatTime", &ScheduleSettings::DragFormatTime, kStore, {}, &dragFormatTime};
// The singular and plural words have no correcting function, so an empty text is passed on as it
// is and not replaced by a default.
constexpr Setting<QString> kAppointmentsSingular{
    "AppointmentsSingular", &ScheduleSettings::AppointmentsSingular, kStore, {}};
constexpr Setting<QString> kAppointmentsPlural{"AppointmentsPlural", &ScheduleSettings::AppointmentsPlural, kStore, {}};
// With the text id as a template argument, each id gives a function of its own. The four caption
// rows therefore share one piece of code and still fall back to four different texts, 323, 331,
// 343 and 342.
constexpr Setting<QString> kDefaultDialogSubjectText{
    "DefaultDialogSubjectText", &ScheduleSettings::DefaultDialogSubjectText, kStore, {}, &captionOr<323>};
constexpr Setting<QString> kDefaultDialogPriorityText{
    "DefaultDialogPriorityText", &ScheduleSettings::DefaultDialogPriorityText, kStore, {}, &captionOr<331>};
// The ids do not follow the order of the rows: all-day uses 343 and the alarm after it 342. A new
// caption row needs its id looked up in the text table, not counted on from its neighbour.
constexpr Setting<QString> kDefaultDialogAllDayText{
    "DefaultDialogAllDayText", &ScheduleSettings::DefaultDialogAllDayText, kStore, {}, &captionOr<343>};
constexpr Setting<QString> kDefaultDialogAlarmText{
    "DefaultDialogAlarmText", &ScheduleSettings::DefaultDialogAlarmText, kStore, {}, &captionOr<342>};
// No captionOr here: an empty caption for the custom button stays empty, where the four captions
// above would take a text from the table.
constexpr Setting<QString> kDefaultDialogCustomButtonText{
    "DefaultDialogCustomButtonText", &ScheduleSettings::DefaultDialogCustomButtonText, kStore, {}};
// The whole content is one string, handed on as the host wrote it; the row neither trims nor
// splits it.
constexpr Setting<QString> kDefaultDialogSubjectCombo{
    "DefaultDialogSubjectCombo", &ScheduleSettings::DefaultDialogSubjectCombo, kStore, {}};
// Switch and caption of the week margin have the same flags and are named in both further places,
// so the two rows should be changed together.
constexpr Setting<bool> kAllowWeekMargin{"AllowWeekMargin",
                                         &ScheduleSettings::AllowWeekMargin,
                                         kGuard | kRefresh,
                                         {"AllowWeekMargin", "AllowWeekMargin", false}};
constexpr Setting<QString> kWeekMarginCaption{"WeekMarginCaption",
                                              &ScheduleSettings::WeekMarginCaption,
                                              kGuard | kRefresh,
                                              {"WeekMarginCaption", "WeekMarginCaption", false}};
// Opens the Month group, whose further names stand in the first place while the second stays
// empty. Here the name loses both Month and Even: MonthEvenBackColor goes by plain BackColor.
constexpr Setting<quint32> kMonthEvenBackColor{
    "MonthEvenBackColor", &ScheduleSettings::MonthEvenBackColor, kStore, {"BackColor", "", false}};
constexpr Setting<quint32> kMonthEvenForeColor{
    "MonthEvenForeColor", &ScheduleSettings::MonthEvenForeColor, kStore, {"ForeColor", "", false}};
// The odd colours keep their full names in the first place, where the even ones are shortened, so
// a further name cannot be derived from the property's name by one rule for the whole group.
constexpr Setting<quint32> kMonthOddBackColor{
    "MonthOddBackColor", &ScheduleSettings::MonthOddBackColor, kRefresh, {"MonthOddBackColor", "", false}};
constexpr Setting<quint32> kMonthOddForeColor{
    "MonthOddForeColor", &ScheduleSettings::MonthOddForeColor, kRefresh, {"MonthOddForeColor", "", false}};
// From the header colours on, only the Month prefix is dropped, which gives HeaderBackColor here
// and later AppointmentEventColor and DisplayTime.
constexpr Setting<quint32> kMonthHeaderBackColor{
    "MonthHeaderBackColor", &ScheduleSettings::MonthHeaderBackColor, kGuard | kRefresh, {"HeaderBackColor", "", false}};
constexpr Setting<quint32> kMonthHeaderForeColor{
    "MonthHeaderForeColor", &ScheduleSettings::MonthHeaderForeColor, kGuard | kRefresh, {"HeaderForeColor", "", false}};
constexpr Setting<quint32> kMonthAppointmentEventColor{"MonthAppointmentEventColor",
                                                       &ScheduleSettings::MonthAppointmentEventColor,
                                                       kGuard | kRefresh,
                                                       {"AppointmentEventColor", "", false}};
constexpr Setting<bool> kMonthDisplayTime{
    "MonthDisplayTime", &ScheduleSettings::MonthDisplayTime, kStore, {"DisplayTime", "", false}};
// Opens the List group. Its rows all have kGuard alone, a further name in the second place without
// the List prefix, and the switch set to true. A new row that leaves the switch at false would
// still compile and differ from its group in a way that is hard to spot.
constexpr Setting<bool> kListDisplayDayOfYear{
    "ListDisplayDayOfYear", &ScheduleSettings::ListDisplayDayOfYear, kGuard, {"", "DisplayDayOfYear", true}};
constexpr Setting<bool> kListDisplayDoublePage{
    "ListDisplayDoublePage", &ScheduleSettings::ListDisplayDoublePage, kGuard, {"", "DisplayDoublePage", true}};
constexpr Setting<bool> kListDisplayTimeScale{
    "ListDisplayTimeScale", &ScheduleSettings::ListDisplayTimeScale, kGuard, {"", "DisplayTimeScale", true}};
constexpr Setting<quint32> kListHeaderDateColor{
    "ListHeaderDateColor", &ScheduleSettings::ListHeaderDateColor, kGuard, {"", "HeaderDateColor", true}};
constexpr Setting<quint32> kListHeaderDayColor{
    "ListHeaderDayColor", &ScheduleSettings::ListHeaderDayColor, kGuard, {"", "HeaderDayColor", true}};
constexpr Setting<quint32> kListHeaderLineColor{
    "ListHeaderLineColor", &ScheduleSettings::ListHeaderLineColor, kGuard, {"", "HeaderLineColor", true}};
constexpr Setting<quint32> kListHeaderSubTitleColor{
    "ListHeaderSubTitleColor", &ScheduleSettings::ListHeaderSubTitleColor, kGuard, {"", "HeaderSubTitleColor", true}};
// The list's texts take the same form as its colours. They are not trimmed, and an empty one is
// not replaced by a text of the table, unlike the dialog captions.
constexpr Setting<QString> kListHeaderSubTitleText{
    "ListHeaderSubTitleText", &ScheduleSettings::ListHeaderSubTitleText, kGuard, {"", "HeaderSubTitleText", true}};
constexpr Setting<quint32> kListHeaderTitleColor{
    "ListHeaderTitleColor", &ScheduleSettings::ListHeaderTitleColor, kGuard, {"", "HeaderTitleColor", true}};
// Left and right title have separate members, so one can be cleared without touching the other.
constexpr Setting<QString> kListHeaderTitleLeftText{
    "ListHeaderTitleLeftText", &ScheduleSettings::ListHeaderTitleLeftText, kGuard, {"", "HeaderTitleLeftText", true}};
constexpr Setting<QString> kListHeaderTitleRightText{"ListHeaderTitleRightText",
                                                     &ScheduleSettings::ListHeaderTitleRightText,
                                                     kGuard,
                                                     {"", "HeaderTitleRightText", true}};
// Hilight is spelled this way in the property, the member and the further name alike. If only one
// of the quoted texts is respelled, the compiler does not notice that it no longer agrees with the
// others.
constexpr Setting<quint32> kListHilightBackColor{
    "ListHilightBackColor", &ScheduleSettings::ListHilightBackColor, kGuard, {"", "HilightBackColor", true}};

}  // namespace

// A plain read: the answer is whatever the settings hold at that moment. The two date limits have
// no row in the table, because their setters do not follow the common pattern. ExportHTML copies
// both limits into its snapshot through these getters.
double Schedule::MinDate() const { return d_->settings.MinDate; }
double Schedule::MaxDate() const { return d_->settings.MaxDate; }
// The numbers behind this enum matter: ExportHTML asks for rooms in modes 1, 2, 4 and 5, for a day
// planner in mode 9, and takes another left margin from mode 3 on. Renumbering the constants would
// change those checks without a compiler error.
ViewModeConstants Schedule::ViewMode() const { return d_->settings.ViewMode; }
qint32 Schedule::Zoom() const { return d_->settings.Zoom; }
bool Schedule::AutoColumnFit() const { return d_->settings.AutoColumnFit; }
// The setters hold no logic. Limits and follow-up work are chosen in the row, so a new rule for a
// property belongs in the table and not in its setter.
void Schedule::setAutoColumnFit(bool value) { d_->apply(kAutoColumnFit, value); }
bool Schedule::AutoRowFit() const { return d_->settings.AutoRowFit; }
void Schedule::setAutoRowFit(bool value) { d_->apply(kAutoRowFit, value); }
bool Schedule::NoHorzScroll() const { return d_->settings.NoHorzScroll; }
// The row is the only link between a setter and its member. Handing over kNoVertScroll here would
// compile just as well, since both rows are Setting<bool>, and would change the wrong property.
void Schedule::setNoHorzScroll(bool value) { d_->apply(kNoHorzScroll, value); }
bool Schedule::NoVertScroll() const { return d_->settings.NoVertScroll; }
void Schedule::setNoVertScroll(bool value) { d_->apply(kNoVertScroll, value); }
// AllowScrollBars, like FirstDayOfWeek after it, is only read in the plain way; its setter has
// rules of its own and so no row.
bool Schedule::AllowScrollBars() const { return d_->settings.AllowScrollBars; }
qint32 Schedule::FirstDayOfWeek() const { return d_->settings.FirstDayOfWeek; }
bool Schedule::AllowAdd() const { return d_->settings.AllowAdd; }
void Schedule::setAllowAdd(bool value) { d_->apply(kAllowAdd, value); }
bool Schedule::AllowAddDialog() const { return d_->settings.AllowAddDialog; }
void Schedule::setAllowAddDialog(bool value) { d_->apply(kAllowAddDialog, value); }
// AllowAddDrag and AllowDblClickAdd have getters with rules of their own, so what a host reads
// back need not equal what is stored. Code that wants the bare setting has to read the member and
// not the property.
void Schedule::setAllowAddDrag(bool value) { d_->apply(kAllowAddDrag, value); }
void Schedule::setAllowDblClickAdd(bool value) { d_->apply(kAllowDblClickAdd, value); }
bool Schedule::AllowEdit() const { return d_->settings.AllowEdit; }
void Schedule::setAllowEdit(bool value) { d_->apply(kAllowEdit, value); }
// As with AllowAddDrag, the getter is not a plain read of what is stored here.
void Schedule::setAllowInPlaceEdit(bool value) { d_->apply(kAllowInPlaceEdit, value); }
bool Schedule::AllowDelete() const { return d_->settings.AllowDelete; }
void Schedule::setAllowDelete(bool value) { d_->apply(kAllowDelete, value); }
bool Schedule::AllowMove() const { return d_->settings.AllowMove; }
void Schedule::setAllowMove(bool value) { d_->apply(kAllowMove, value); }
// Copying is switched by a member of its own, apart from moving, and its getter is not a plain
// read as the one of AllowMove is.
void Schedule::setAllowCopy(bool value) { d_->apply(kAllowCopy, value); }
ItemResizingConstants Schedule::AllowItemResizing() const { return d_->settings.AllowItemResizing; }
// A number outside the enum is corrected to ircNone by the row's function and not refused by it,
// so a host gets no hint from the correction that its value was unknown.
void Schedule::setAllowItemResizing(ItemResizingConstants value) { d_->apply(kAllowItemResizing, value); }
// For columns and rows alike the setter follows the pattern while the getter has its own rules.
void Schedule::setAllowColumnResizing(bool value) { d_->apply(kAllowColumnResizing, value); }
void Schedule::setAllowRowResizing(bool value) { d_->apply(kAllowRowResizing, value); }
bool Schedule::AllowEventDrag() const { return d_->settings.AllowEventDrag; }
void Schedule::setAllowEventDrag(bool value) { d_->apply(kAllowEventDrag, value); }
bool Schedule::AllowInterWindowDrop() const { return d_->settings.AllowInterWindowDrop; }
// Clearing this leaves AllowOtherDrops, AllowContactDrops and AllowTaskDrops as they are. Each
// kind of drop has its own member, so barring them all takes a call for each.
void Schedule::setAllowInterWindowDrop(bool value) { d_->apply(kAllowInterWindowDrop, value); }
bool Schedule::AllowOtherDrops() const { return d_->settings.AllowOtherDrops; }
void Schedule::setAllowOtherDrops(bool value) { d_->apply(kAllowOtherDrops, value); }
bool Schedule::AllowContactDrops() const { return d_->settings.AllowContactDrops; }
void Schedule::setAllowContactDrops(bool value) { d_->apply(kAllowContactDrops, value); }
bool Schedule::AllowTaskDrops() const { return d_->settings.AllowTaskDrops; }
void Schedule::setAllowTaskDrops(bool value) { d_->apply(kAllowTaskDrops, value); }
bool Schedule::AllowDragToFile() const { return d_->settings.AllowDragToFile; }
// Dragging to a file and from a file are separate members, so one direction can be allowed without
// the other.
void Schedule::setAllowDragToFile(bool value) { d_->apply(kAllowDragToFile, value); }
bool Schedule::AllowDragFromFile() const { return d_->settings.AllowDragFromFile; }
void Schedule::setAllowDragFromFile(bool value) { d_->apply(kAllowDragFromFile, value); }
bool Schedule::AllowFind() const { return d_->settings.AllowFind; }
void Schedule::setAllowFind(bool value) { d_->apply(kAllowFind, value); }
bool Schedule::AllowFiles() const { return d_->settings.AllowFiles; }
void Schedule::setAllowFiles(bool value) { d_->apply(kAllowFiles, value); }
bool Schedule::AllowBrowse() const { return d_->settings.AllowBrowse; }
void Schedule::setAllowBrowse(bool value) { d_->apply(kAllowBrowse, value); }
bool Schedule::AllowRecurrences() const { return d_->settings.AllowRecurrences; }
void Schedule::setAllowRecurrences(bool value) { d_->apply(kAllowRecurrences, value); }
bool Schedule::AllowExtraFields() const { return d_->settings.AllowExtraFields; }
void Schedule::setAllowExtraFields(bool value) { d_->apply(kAllowExtraFields, value); }
bool Schedule::AllowActivities() const { return d_->settings.AllowActivities; }
// Does more than its neighbours: this row has kDirty and kRefresh, where AllowExtraFields above
// and AllowSelector below are only stored.
void Schedule::setAllowActivities(bool value) { d_->apply(kAllowActivities, value); }
bool Schedule::AllowSelector() const { return d_->settings.AllowSelector; }
void Schedule::setAllowSelector(bool value) { d_->apply(kAllowSelector, value); }
// The value stored here is not simply read back, because the getter has rules of its own.
// AllowSelector just above is plain in both directions.
void Schedule::setAllowTimeSelector(bool value) { d_->apply(kAllowTimeSelector, value); }
bool Schedule::AllowRowColTips() const { return d_->settings.AllowRowColTips; }
void Schedule::setAllowRowColTips(bool value) { d_->apply(kAllowRowColTips, value); }
bool Schedule::AllowBubbleTips() const { return d_->settings.AllowBubbleTips; }
void Schedule::setAllowBubbleTips(bool value) { d_->apply(kAllowBubbleTips, value); }
bool Schedule::AllowEffects() const { return d_->settings.AllowEffects; }
void Schedule::setAllowEffects(bool value) { d_->apply(kAllowEffects, value); }
bool Schedule::AllowMonthRepeatClick() const { return d_->settings.AllowMonthRepeatClick; }
// Through its row this property is tied to the name NavRepeatClick, so both names have to be
// searched for when its use is traced.
void Schedule::setAllowMonthRepeatClick(bool value) { d_->apply(kAllowMonthRepeatClick, value); }
bool Schedule::AllowMonthMoreAppointments() const { return d_->settings.AllowMonthMoreAppointments; }
void Schedule::setAllowMonthMoreAppointments(bool value) { d_->apply(kAllowMonthMoreAppointments, value); }
bool Schedule::DefaultDialogAllowAlarm() const { return d_->settings.DefaultDialogAllowAlarm; }
// The DefaultDialog switches are only stored, so a host can set them one after another without a
// refresh being asked for in between.
void Schedule::setDefaultDialogAllowAlarm(bool value) { d_->apply(kDefaultDialogAllowAlarm, value); }
bool Schedule::DefaultDialogAllowCategory() const { return d_->settings.DefaultDialogAllowCategory; }
void Schedule::setDefaultDialogAllowCategory(bool value) { d_->apply(kDefaultDialogAllowCategory, value); }
bool Schedule::DefaultDialogAllowPriority() const { return d_->settings.DefaultDialogAllowPriority; }
void Schedule::setDefaultDialogAllowPriority(bool value) { d_->apply(kDefaultDialogAllowPriority, value); }
bool Schedule::DefaultDialogAllowProvider() const { return d_->settings.DefaultDialogAllowProvider; }
void Schedule::setDefaultDialogAllowProvider(bool value) { d_->apply(kDefaultDialogAllowProvider, value); }
bool Schedule::DefaultDialogAllowNotes() const { return d_->settings.DefaultDialogAllowNotes; }
void Schedule::setDefaultDialogAllowNotes(bool value) { d_->apply(kDefaultDialogAllowNotes, value); }
bool Schedule::DefaultDialogAllowCustomButton() const { return d_->settings.DefaultDialogAllowCustomButton; }
void Schedule::setDefaultDialogAllowCustomButton(bool value) { d_->apply(kDefaultDialogAllowCustomButton, value); }
bool Schedule::DefaultDialogModal() const { return d_->settings.DefaultDialogModal; }
void Schedule::setDefaultDialogModal(bool value) { d_->apply(kDefaultDialogModal, value); }
bool Schedule::DefaultDialogFloater() const { return d_->settings.DefaultDialogFloater; }
void Schedule::setDefaultDialogFloater(bool value) { d_->apply(kDefaultDialogFloater, value); }
bool Schedule::FindDialogModal() const { return d_->settings.FindDialogModal; }
void Schedule::setFindDialogModal(bool value) { d_->apply(kFindDialogModal, value); }
bool Schedule::FindDialogFloater() const { return d_->settings.FindDialogFloater; }
void Schedule::setFindDialogFloater(bool value) { d_->apply(kFindDialogFloater, value); }
bool Schedule::EnforceTimeLimits() const { return d_->settings.EnforceTimeLimits; }
void Schedule::setEnforceTimeLimits(bool value) { d_->apply(kEnforceTimeLimits, value); }
// ConflictCheck has no row, as its setter has rules of its own; ConflictWarn below follows the
// pattern on both sides. The two are separate members, and neither plain getter takes the other
// into account.
bool Schedule::ConflictCheck() const { return d_->settings.ConflictCheck; }
bool Schedule::ConflictWarn() const { return d_->settings.ConflictWarn; }
void Schedule::setConflictWarn(bool value) { d_->apply(kConflictWarn, value); }
bool Schedule::EventsFrozen() const { return d_->settings.EventsFrozen; }
void Schedule::setEventsFrozen(bool value) { d_->apply(kEventsFrozen, value); }
// AutoRedraw and, further down, Enabled have plain getters only. Their setters do not follow the
// common pattern, so adding a row for them would pass by the rules those setters keep.
bool Schedule::AutoRedraw() const { return d_->settings.AutoRedraw; }
bool Schedule::AutoHilite() const { return d_->settings.AutoHilite; }
void Schedule::setAutoHilite(bool value) { d_->apply(kAutoHilite, value); }
bool Schedule::AutoFocus() const { return d_->settings.AutoFocus; }
void Schedule::setAutoFocus(bool value) { d_->apply(kAutoFocus, value); }
bool Schedule::Enabled() const { return d_->settings.Enabled; }
TabOrderConstants Schedule::TabOrder() const { return d_->settings.TabOrder; }
void Schedule::setTabOrder(TabOrderConstants value) { d_->apply(kTabOrder, value); }
bool Schedule::DisplayDragTip() const { return d_->settings.DisplayDragTip; }
void Schedule::setDisplayDragTip(bool value) { d_->apply(kDisplayDragTip, value); }
bool Schedule::DynamicScroll() const { return d_->settings.DynamicScroll; }
void Schedule::setDynamicScroll(bool value) { d_->apply(kDynamicScroll, value); }
// UseUnicode and RightToLeft are in the same position: to change them, go through their own
// setters and do not write the member, or the work tied to the change is left out.
bool Schedule::UseUnicode() const { return d_->settings.UseUnicode; }
bool Schedule::RightToLeft() const { return d_->settings.RightToLeft; }
bool Schedule::PrintPageInfo() const { return d_->settings.PrintPageInfo; }
// With kGuard as its only flag, setting this asks for no refresh of the grid.
void Schedule::setPrintPageInfo(bool value) { d_->apply(kPrintPageInfo, value); }
// ExportHTML copies this colour and BlackOutColor into its snapshot through the getters, so a rule
// added to either getter would change the exported pages too.
quint32 Schedule::BackColor() const { return d_->settings.BackColor; }
void Schedule::setBackColor(quint32 value) { d_->apply(kBackColor, value); }
quint32 Schedule::ForeColor() const { return d_->settings.ForeColor; }
void Schedule::setForeColor(quint32 value) { d_->apply(kForeColor, value); }
quint32 Schedule::GridColor() const { return d_->settings.GridColor; }
void Schedule::setGridColor(quint32 value) { d_->apply(kGridColor, value); }
bool Schedule::GridLines() const { return d_->settings.GridLines; }
void Schedule::setGridLines(bool value) { d_->apply(kGridLines, value); }
quint32 Schedule::BlackOutColor() const { return d_->settings.BlackOutColor; }
void Schedule::setBlackOutColor(quint32 value) { d_->apply(kBlackOutColor, value); }
quint32 Schedule::HiliteBarTop() const { return d_->settings.HiliteBarTop; }
void Schedule::setHiliteBarTop(quint32 value) { d_->apply(kHiliteBarTop, value); }
quint32 Schedule::HiliteBarBottom() const { return d_->settings.HiliteBarBottom; }
void Schedule::setHiliteBarBottom(quint32 value) { d_->apply(kHiliteBarBottom, value); }
quint32 Schedule::SelectedColor() const { return d_->settings.SelectedColor; }
void Schedule::setSelectedColor(quint32 value) { d_->apply(kSelectedColor, value); }
quint32 Schedule::MarginColor() const { return d_->settings.MarginColor; }
void Schedule::setMarginColor(quint32 value) { d_->apply(kMarginColor, value); }
quint32 Schedule::OtherAreaBackColor() const { return d_->settings.OtherAreaBackColor; }
void Schedule::setOtherAreaBackColor(quint32 value) { d_->apply(kOtherAreaBackColor, value); }
quint32 Schedule::EventHeaderColor() const { return d_->settings.EventHeaderColor; }
void Schedule::setEventHeaderColor(quint32 value) { d_->apply(kEventHeaderColor, value); }
quint32 Schedule::TimeSelectorColor() const { return d_->settings.TimeSelectorColor; }
void Schedule::setTimeSelectorColor(quint32 value) { d_->apply(kTimeSelectorColor, value); }
quint32 Schedule::ToolTipTextBackColor() const { return d_->settings.ToolTipTextBackColor; }
void Schedule::setToolTipTextBackColor(quint32 value) { d_->apply(kToolTipTextBackColor, value); }
quint32 Schedule::ToolTipTextForeColor() const { return d_->settings.ToolTipTextForeColor; }
void Schedule::setToolTipTextForeColor(quint32 value) { d_->apply(kToolTipTextForeColor, value); }
quint32 Schedule::TimeBackColor() const { return d_->settings.TimeBackColor; }
// Colours and appearance are set by separate calls, each with kGuard and kRefresh in its row, so
// styling the time area completely asks for a refresh three times.
void Schedule::setTimeBackColor(quint32 value) { d_->apply(kTimeBackColor, value); }
quint32 Schedule::TimeForeColor() const { return d_->settings.TimeForeColor; }
void Schedule::setTimeForeColor(quint32 value) { d_->apply(kTimeForeColor, value); }
AppearanceConstants Schedule::TimeAppearance() const { return d_->settings.TimeAppearance; }
void Schedule::setTimeAppearance(AppearanceConstants value) { d_->apply(kTimeAppearance, value); }
quint32 Schedule::DayRoomBackColor() const { return d_->settings.DayRoomBackColor; }
void Schedule::setDayRoomBackColor(quint32 value) { d_->apply(kDayRoomBackColor, value); }
quint32 Schedule::DayRoomForeColor() const { return d_->settings.DayRoomForeColor; }
void Schedule::setDayRoomForeColor(quint32 value) { d_->apply(kDayRoomForeColor, value); }
AppearanceConstants Schedule::DayRoomAppearance() const { return d_->settings.DayRoomAppearance; }
void Schedule::setDayRoomAppearance(AppearanceConstants value) { d_->apply(kDayRoomAppearance, value); }
quint32 Schedule::CategoryBackColor() const { return d_->settings.CategoryBackColor; }
void Schedule::setCategoryBackColor(quint32 value) { d_->apply(kCategoryBackColor, value); }
quint32 Schedule::CategoryForeColor() const { return d_->settings.CategoryForeColor; }
void Schedule::setCategoryForeColor(quint32 value) { d_->apply(kCategoryForeColor, value); }
AppearanceConstants Schedule::CategoryAppearance() const { return d_->settings.CategoryAppearance; }
void Schedule::setCategoryAppearance(AppearanceConstants value) { d_->apply(kCategoryAppearance, value); }
quint32 Schedule::ProviderBackColor() const { return d_->settings.ProviderBackColor; }
void Schedule::setProviderBackColor(quint32 value) { d_->apply(kProviderBackColor, value); }
quint32 Schedule::ProviderForeColor() const { return d_->settings.ProviderForeColor; }
void Schedule::setProviderForeColor(quint32 value) { d_->apply(kProviderForeColor, value); }
AppearanceConstants Schedule::ProviderAppearance() const { return d_->settings.ProviderAppearance; }
void Schedule::setProviderAppearance(AppearanceConstants value) { d_->apply(kProviderAppearance, value); }
bool Schedule::CategoryBar() const { return d_->settings.CategoryBar; }
void Schedule::setCategoryBar(bool value) { d_->apply(kCategoryBar, value); }
qint32 Schedule::CategoryBarWidth() const { return d_->settings.CategoryBarWidth; }
// A width out of range is corrected and raises no error in the correction: 60 becomes 50. A host
// should therefore not expect every number it passes to be kept.
void Schedule::setCategoryBarWidth(qint32 value) { d_->apply(kCategoryBarWidth, value); }
qint32 Schedule::ProviderBarWidth() const { return d_->settings.ProviderBarWidth; }
void Schedule::setProviderBarWidth(qint32 value) { d_->apply(kProviderBarWidth, value); }
bool Schedule::UseOtherCategories() const { return d_->settings.UseOtherCategories; }
void Schedule::setUseOtherCategories(bool value) { d_->apply(kUseOtherCategories, value); }
bool Schedule::ShowProviderAvailableTime() const { return d_->settings.ShowProviderAvailableTime; }
// Available and scheduled time are independent switches, so both can be on at once.
void Schedule::setShowProviderAvailableTime(bool value) { d_->apply(kShowProviderAvailableTime, value); }
bool Schedule::ShowProviderScheduledTime() const { return d_->settings.ShowProviderScheduledTime; }
void Schedule::setShowProviderScheduledTime(bool value) { d_->apply(kShowProviderScheduledTime, value); }
bool Schedule::TabVisible() const { return d_->settings.TabVisible; }
void Schedule::setTabVisible(bool value) { d_->apply(kTabVisible, value); }
bool Schedule::AppointmentCategoryBar() const { return d_->settings.AppointmentCategoryBar; }
void Schedule::setAppointmentCategoryBar(bool value) { d_->apply(kAppointmentCategoryBar, value); }
AppointmentShapeConstants Schedule::AppointmentShape() const { return d_->settings.AppointmentShape; }
void Schedule::setAppointmentShape(AppointmentShapeConstants value) { d_->apply(kAppointmentShape, value); }
// A value of 25 is cut to 10 by the row's function. The getter has rules of its own, so this is
// one of the properties whose stored value is not read back plainly.
void Schedule::setAppointmentBorderWidth(qint32 value) { d_->apply(kAppointmentBorderWidth, value); }
AlignIconConstants Schedule::IconAlign() const { return d_->settings.IconAlign; }
void Schedule::setIconAlign(AlignIconConstants value) { d_->apply(kIconAlign, value); }
bool Schedule::AllowCutIcon() const { return d_->settings.AllowCutIcon; }
void Schedule::setAllowCutIcon(bool value) { d_->apply(kAllowCutIcon, value); }
bool Schedule::AllowRecurrenceIcon() const { return d_->settings.AllowRecurrenceIcon; }
void Schedule::setAllowRecurrenceIcon(bool value) { d_->apply(kAllowRecurrenceIcon, value); }
bool Schedule::AllowFlagIcon() const { return d_->settings.AllowFlagIcon; }
void Schedule::setAllowFlagIcon(bool value) { d_->apply(kAllowFlagIcon, value); }
bool Schedule::AllowAlarmIcon() const { return d_->settings.AllowAlarmIcon; }
void Schedule::setAllowAlarmIcon(bool value) { d_->apply(kAllowAlarmIcon, value); }
bool Schedule::AllowWordWrap() const { return d_->settings.AllowWordWrap; }
void Schedule::setAllowWordWrap(bool value) { d_->apply(kAllowWordWrap, value); }
// ExportHTML copies this into its snapshot and, in mode 9, hands it from there to the day
// planner's own export, so both ways of exporting follow the same setting.
TextDisplayConstants Schedule::TextDisplay() const { return d_->settings.TextDisplay; }
void Schedule::setTextDisplay(TextDisplayConstants value) { d_->apply(kTextDisplay, value); }
TextDisplayConstants Schedule::ToolTipTextDisplay() const { return d_->settings.ToolTipTextDisplay; }
void Schedule::setToolTipTextDisplay(TextDisplayConstants value) { d_->apply(kToolTipTextDisplay, value); }
// The getter is not a plain read here, so a caller that needs the stored switch should not rely on
// the property.
void Schedule::setAllowEventHeader(bool value) { d_->apply(kAllowEventHeader, value); }
// Returned by value: a QPixmap shares its data until one side is changed, so the copy is cheap,
// and a host that paints on it does not alter the control's icon.
QPixmap Schedule::IconBell() const { return d_->settings.IconBell; }
void Schedule::setIconBell(const QPixmap& value) { d_->apply(kIconBell, value); }
QPixmap Schedule::IconFlag() const { return d_->settings.IconFlag; }
void Schedule::setIconFlag(const QPixmap& value) { d_->apply(kIconFlag, value); }
QPixmap Schedule::IconRecurrence() const { return d_->settings.IconRecurrence; }
void Schedule::setIconRecurrence(const QPixmap& value) { d_->apply(kIconRecurrence, value); }
QPixmap Schedule::CustomIconAlarm() const { return d_->settings.CustomIconAlarm; }
void Schedule::setCustomIconAlarm(const QPixmap& value) { d_->apply(kCustomIconAlarm, value); }
QPixmap Schedule::CustomIconFlag() const { return d_->settings.CustomIconFlag; }
void Schedule::setCustomIconFlag(const QPixmap& value) { d_->apply(kCustomIconFlag, value); }
QPixmap Schedule::CustomIconRecurrence() const { return d_->settings.CustomIconRecurrence; }
void Schedule::setCustomIconRecurrence(const QPixmap& value) { d_->apply(kCustomIconRecurrence, value); }
QPixmap Schedule::Background() const { return d_->settings.Background; }
void Schedule::setBackground(const QPixmap& value) { d_->apply(kBackground, value); }
// This getter and HeaderDateFormat also feed the HTML snapshot, so the export starts from the same
// two formats as the control.
ScheduleTimeFormats Schedule::TimeFormat() const { return d_->settings.TimeFormat; }
void Schedule::setTimeFormat(ScheduleTimeFormats value) { d_->apply(kTimeFormat, value); }
TimeLayoutConstants Schedule::TimeLayout() const { return d_->settings.TimeLayout; }
void Schedule::setTimeLayout(TimeLayoutConstants value) { d_->apply(kTimeLayout, value); }
MVDisplayMinuteConstants Schedule::DisplayMinutes() const { return d_->settings.DisplayMinutes; }
void Schedule::setDisplayMinutes(MVDisplayMinuteConstants value) { d_->apply(kDisplayMinutes, value); }
QString Schedule::HeaderDateFormat() const { return d_->settings.HeaderDateFormat; }
void Schedule::setHeaderDateFormat(const QString& value) { d_->apply(kHeaderDateFormat, value); }
qint32 Schedule::RoomHeaderAlign() const { return d_->settings.RoomHeaderAlign; }
void Schedule::setRoomHeaderAlign(qint32 value) { d_->apply(kRoomHeaderAlign, value); }
qint32 Schedule::DateHeaderAlign() const { return d_->settings.DateHeaderAlign; }
void Schedule::setDateHeaderAlign(qint32 value) { d_->apply(kDateHeaderAlign, value); }
QString Schedule::DragFormatDate() const { return d_->settings.DragFormatDate; }
// An empty text does not clear the pattern but brings back mm/dd/yyyy, so a host can use it as a
// reset. The time pattern below works the same way with its own default.
void Schedule::setDragFormatDate(const QString& value) { d_->apply(kDragFormatDate, value); }
QString Schedule::DragFormatTime() const { return d_->settings.DragFormatTime; }
void Schedule::setDragFormatTime(const QString& value) { d_->apply(kDragFormatTime, value); }
// The getters of both words have rules of their own. The HTML snapshot takes the singular from its
// getter and not from the member, so those rules apply to the export too.
void Schedule::setAppointmentsSingular(const QString& value) { d_->apply(kAppointmentsSingular, value); }
void Schedule::setAppointmentsPlural(const QString& value) { d_->apply(kAppointmentsPlural, value); }
QString Schedule::DefaultDialogSubjectText() const { return d_->settings.DefaultDialogSubjectText; }
// Passing a blank text restores the caption from the text table, so a host can undo its own
// caption without knowing the standard one. The priority, all-day and alarm captions work alike.
void Schedule::setDefaultDialogSubjectText(const QString& value) { d_->apply(kDefaultDialogSubjectText, value); }
QString Schedule::DefaultDialogPriorityText() const { return d_->settings.DefaultDialogPriorityText; }
void Schedule::setDefaultDialogPriorityText(const QString& value) { d_->apply(kDefaultDialogPriorityText, value); }
QString Schedule::DefaultDialogAllDayText() const { return d_->settings.DefaultDialogAllDayText; }
void Schedule::setDefaultDialogAllDayText(const QString& value) { d_->apply(kDefaultDialogAllDayText, value); }
QString Schedule::DefaultDialogAlarmText() const { return d_->settings.DefaultDialogAlarmText; }
void Schedule::setDefaultDialogAlarmText(const QString& value) { d_->apply(kDefaultDialogAlarmText, value); }
QString Schedule::DefaultDialogCustomButtonText() const { return d_->settings.DefaultDialogCustomButtonText; }
void Schedule::setDefaultDialogCustomButtonText(const QString& value) {
  d_->apply(kDefaultDialogCustomButtonText, value);
}
QString Schedule::DefaultDialogSubjectCombo() const { return d_->settings.DefaultDialogSubjectCombo; }
void Schedule::setDefaultDialogSubjectCombo(const QString& value) { d_->apply(kDefaultDialogSubjectCombo, value); }
bool Schedule::AllowWeekMargin() const { return d_->settings.AllowWeekMargin; }
void Schedule::setAllowWeekMargin(bool value) { d_->apply(kAllowWeekMargin, value); }
QString Schedule::WeekMarginCaption() const { return d_->settings.WeekMarginCaption; }
void Schedule::setWeekMarginCaption(const QString& value) { d_->apply(kWeekMarginCaption, value); }
quint32 Schedule::MonthEvenBackColor() const { return d_->settings.MonthEvenBackColor; }
// The row names this BackColor in the first place, which is not the control's BackColor property:
// that one has its own row and member, and setting one leaves the other's member alone.
void Schedule::setMonthEvenBackColor(quint32 value) { d_->apply(kMonthEvenBackColor, value); }
quint32 Schedule::MonthEvenForeColor() const { return d_->settings.MonthEvenForeColor; }
void Schedule::setMonthEvenForeColor(quint32 value) { d_->apply(kMonthEvenForeColor, value); }
quint32 Schedule::MonthOddBackColor() const { return d_->settings.MonthOddBackColor; }
void Schedule::setMonthOddBackColor(quint32 value) { d_->apply(kMonthOddBackColor, value); }
quint32 Schedule::MonthOddForeColor() const { return d_->settings.MonthOddForeColor; }
void Schedule::setMonthOddForeColor(quint32 value) { d_->apply(kMonthOddForeColor, value); }
quint32 Schedule::MonthHeaderBackColor() const { return d_->settings.MonthHeaderBackColor; }
void Schedule::setMonthHeaderBackColor(quint32 value) { d_->apply(kMonthHeaderBackColor, value); }
quint32 Schedule::MonthHeaderForeColor() const { return d_->settings.MonthHeaderForeColor; }
void Schedule::setMonthHeaderForeColor(quint32 value) { d_->apply(kMonthHeaderForeColor, value); }
quint32 Schedule::MonthAppointmentEventColor() const { return d_->settings.MonthAppointmentEventColor; }
void Schedule::setMonthAppointmentEventColor(quint32 value) { d_->apply(kMonthAppointmentEventColor, value); }
bool Schedule::MonthDisplayTime() const { return d_->settings.MonthDisplayTime; }
void Schedule::setMonthDisplayTime(bool value) { d_->apply(kMonthDisplayTime, value); }
bool Schedule::ListDisplayDayOfYear() const { return d_->settings.ListDisplayDayOfYear; }
// No List setter asks for a refresh, since kGuard is the only flag in their rows. In exchange
// their rows have the switch on, which among the other properties only AllowMonthMoreAppointments
// has.
void Schedule::setListDisplayDayOfYear(bool value) { d_->apply(kListDisplayDayOfYear, value); }
bool Schedule::ListDisplayDoublePage() const { return d_->settings.ListDisplayDoublePage; }
void Schedule::setListDisplayDoublePage(bool value) { d_->apply(kListDisplayDoublePage, value); }
bool Schedule::ListDisplayTimeScale() const { return d_->settings.ListDisplayTimeScale; }
void Schedule::setListDisplayTimeScale(bool value) { d_->apply(kListDisplayTimeScale, value); }
quint32 Schedule::ListHeaderDateColor() const { return d_->settings.ListHeaderDateColor; }
void Schedule::setListHeaderDateColor(quint32 value) { d_->apply(kListHeaderDateColor, value); }
quint32 Schedule::ListHeaderDayColor() const { return d_->settings.ListHeaderDayColor; }
void Schedule::setListHeaderDayColor(quint32 value) { d_->apply(kListHeaderDayColor, value); }
quint32 Schedule::ListHeaderLineColor() const { return d_->settings.ListHeaderLineColor; }
void Schedule::setListHeaderLineColor(quint32 value) { d_->apply(kListHeaderLineColor, value); }
quint32 Schedule::ListHeaderSubTitleColor() const { return d_->settings.ListHeaderSubTitleColor; }
void Schedule::setListHeaderSubTitleColor(quint32 value) { d_->apply(kListHeaderSubTitleColor, value); }
QString Schedule::ListHeaderSubTitleText() const { return d_->settings.ListHeaderSubTitleText; }
// The text is handed on unchanged, so an empty string is a valid way to have no subtitle stored.
void Schedule::setListHeaderSubTitleText(const QString& value) { d_->apply(kListHeaderSubTitleText, value); }
quint32 Schedule::ListHeaderTitleColor() const { return d_->settings.ListHeaderTitleColor; }
void Schedule::setListHeaderTitleColor(quint32 value) { d_->apply(kListHeaderTitleColor, value); }
QString Schedule::ListHeaderTitleLeftText() const { return d_->settings.ListHeaderTitleLeftText; }
void Schedule::setListHeaderTitleLeftText(const QString& value) { d_->apply(kListHeaderTitleLeftText, value); }
QString Schedule::ListHeaderTitleRightText() const { return d_->settings.ListHeaderTitleRightText; }
void Schedule::setListHeaderTitleRightText(const QString& value) { d_->apply(kListHeaderTitleRightText, value); }
quint32 Schedule::ListHilightBackColor() const { return d_->settings.ListHilightBackColor; }
void Schedule::setListHilightBackColor(quint32 value) { d_->apply(kListHilightBackColor, value); }
