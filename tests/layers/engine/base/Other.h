// A second header of the lowest module.
#pragma once
