/*
 * Copies the element record in both constructors, then either joins the existing owners of the
 * parameters or becomes the first.
 */
#include "ObjectData.h"

#include <utility>

ObjectData::ObjectData(const API_Element& element, std::shared_ptr<KT_AddParT> params)
    : element_(element), params_(std::move(params))
{
}

ObjectData::ObjectData(const API_ObjectSettingsPars& settings)
    : element_(settings.elemDef), params_(std::make_shared<KT_AddParT>(settings.addPars))
{
}

ObjectData::~ObjectData() = default;
