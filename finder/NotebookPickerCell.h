#pragma once
// A row of the notebook picker: the notebook's or group's name over a smaller line of detail.
#include "platform/ui/TableViewCell.h"

class NotebookPickerCell : public TableViewCell {
    Q_OBJECT
public:
    explicit NotebookPickerCell(const QString& reuseIdentifier);

    Label* notebookTitle() const { return m_title.get(); }
    Label* notebookSubTitle() const { return m_subTitle.get(); }

private:
    std::shared_ptr<Label> m_title;
    std::shared_ptr<Label> m_subTitle;
};
