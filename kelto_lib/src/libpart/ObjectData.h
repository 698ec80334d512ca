// An object element record together with the parameters it shares with other
// records; the parameters live as long as the last ObjectData that shares them.
#pragma once
#include <memory>
#include "ACAPinc.h"
#include "Smart_AddParT.h"

class ObjectData {
public:
  ObjectData(const API_Element& element, std::shared_ptr<KT_AddParT> params);
  // Takes the settings' element record; the settings' parameter handle belongs
  // to the new record from then on.
  explicit ObjectData(const API_ObjectSettingsPars& settings);
  ~ObjectData();

  const API_Element& GetElement() const { return element_; }
  API_Element& GetElement() { return element_; }
  const std::shared_ptr<KT_AddParT>& GetParams() const { return params_; }

private:
  API_Element element_;
  std::shared_ptr<KT_AddParT> params_;
};
