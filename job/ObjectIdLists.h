// The id containers the job's database helpers hand around.
#pragma once
#include <deque>

#include <boost/container/set.hpp>
#include <boost/container/vector.hpp>

#include "dbid.h"

typedef std::deque<AcDbObjectId> ObjectIdList;
typedef boost::container::set<AcDbObjectId> ObjectIdSet;
typedef boost::container::vector<AcDbObjectId> ObjectIdVector;
