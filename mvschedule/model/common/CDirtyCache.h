#pragma once

// One "dirty" flag per cached layout value of a control: a getter recomputes its value while
// its flag is set and then clears it; a change that can alter the layout sets them all. Every
// flag is True at creation.
class CDirtyCache {
 public:
  // Sets all 32 flags True, also those no getter reads.
  void SetDirty();

  bool IsDirtyLeftCor = true;
  bool IsDirtyTopCor = true;
  bool IsDirtyCategoryCor = true;
  bool IsDirtyDayHeaderCor = true;
  bool IsDirtyRoomHeaderCor = true;
  bool IsDirtyEventHeaderHeight = true;
  bool IsDirtyMinColumnWidth = true;
  bool IsDirtyMinRowHeight = true;
  bool IsDirtyProviderAvailableWidth = true;
  bool IsDirtyProviderScheduledWidth = true;
  bool IsDirtyTotalColumnCount = true;
  bool IsDirtyTotalDayCount = true;
  bool IsDirtyTotalRowCount = true;
  bool IsDirtyTotalTimeCount = true;
  bool IsDirtyTaskAreaHeight = true;
  bool IsDirtyTaskAreaTop = true;
  bool IsDirtyHeaderHeight = true;
  bool IsDirtyNewAreaHeight = true;
  bool IsDirtyTextHeight = true;
  bool IsDirtyVisibleCols = true;
  bool IsDirtyClientHeight = true;
  bool IsDirtyFooterHeight = true;
  bool IsDirtyClientTop = true;
  bool IsDirtyHeaderDateHeight = true;
  bool IsDirtyHeaderDayHeight = true;
  bool IsDirtyHeaderTitleHeight = true;
  bool IsDirtyHeaderSubTitleHeight = true;
  bool IsDirtyHeaderHeightMain = true;
  bool IsDirtyHeaderHeightSub = true;
  bool IsDirtyItemHeight = true;
  bool IsDirtyColumnCount = true;
  bool IsDirtyRowCount = true;
};
