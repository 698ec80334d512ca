// InputOutput: the host's file layer.
#pragma once
#include "InputOutput/IOBase.hpp"
#include "InputOutput/Name.hpp"
#include "InputOutput/Location.hpp"
#include "InputOutput/File.hpp"
#include "InputOutput/Folder.hpp"
#include "InputOutput/FileSystem.hpp"
#include "InputOutput/TreeEnumerator.hpp"
